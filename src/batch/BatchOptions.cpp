/*
 * Parses a "--batch COMMAND [OPTIONS]" command line into BatchOptions, driven by two static
 * tables. optionRules() gives each option's kind and whether it is a selection option that every
 * command takes; commands() gives each command the other options it accepts and those it requires.
 * parse() first collects options and positional words, then checks them against the command's
 * rule, then resolves file names and fills the fields, returning false with a message naming the
 * first rule it meets broken. orderDate() reads the date only later, once configuration is loaded.
 */
#include "batch/BatchOptions.h"

#include "db/Literals.h"
#include "db/TypedDate.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QSet>

namespace
{

// requested() and parse() both expect this exact word as the first argument; it is not an entry of
// optionRules().
const QString BatchFlag = QStringLiteral("--batch");

// A Flag takes no value; Value and File options take one, inline after '=' or as the next
// argument, and only File values must be non-empty and are made absolute.
enum class Kind { Flag, Value, File };

struct OptionRule {
    Kind kind;
    bool selection; // mirrors a field of the window: every command takes it
};

const QHash<QString, OptionRule>& optionRules()
{
    // Built once on first use; keys are option names without the leading dashes.
    static const QHash<QString, OptionRule> table{
        {QStringLiteral("date"), {Kind::Value, true}},
        {QStringLiteral("shift"), {Kind::Value, true}},
        {QStringLiteral("types"), {Kind::Value, true}},
        {QStringLiteral("exclude-types"), {Kind::Flag, true}},
        {QStringLiteral("stores"), {Kind::Value, true}},
        {QStringLiteral("landscape"), {Kind::Flag, true}},
        {QStringLiteral("print-qty0"), {Kind::Flag, true}},
        {QStringLiteral("no-amount"), {Kind::Flag, true}},
        {QStringLiteral("update-price"), {Kind::Flag, true}},
        {QStringLiteral("heading"), {Kind::Value, true}},
        {QStringLiteral("printer"), {Kind::Value, true}},
        {QStringLiteral("dir"), {Kind::File, false}},
        {QStringLiteral("pdf"), {Kind::File, false}},
        {QStringLiteral("csv"), {Kind::File, false}},
        {QStringLiteral("xls"), {Kind::File, false}},
        {QStringLiteral("xlsx"), {Kind::File, false}},
        {QStringLiteral("from"), {Kind::File, false}},
        {QStringLiteral("overwrite"), {Kind::Flag, false}},
        {QStringLiteral("keep-theirs"), {Kind::Flag, false}},
        {QStringLiteral("allocate"), {Kind::Flag, false}},
        {QStringLiteral("dip-safety-stock"), {Kind::Flag, false}},
        {QStringLiteral("help"), {Kind::Flag, false}},
    };
    return table;
}

// outputs also lists the non-selection flags a command accepts (allocate, overwrite and the like),
// since every option that is not a selection option must appear there; an empty required list
// means no file is needed, as with history.
struct CommandRule {
    BatchOptions::Command command;
    QStringList outputs;  // the file options the command takes
    QStringList required; // of which at least one must be given
};

const QHash<QString, CommandRule>& commands()
{
    using C = BatchOptions::Command;
    // Example: "summary --csv a.csv" passes, because csv is both accepted and required; "worksheet
    // --from f.csv" is refused, because from is not among worksheet's outputs.
    static const QHash<QString, CommandRule> table{
        {QStringLiteral("sendfile"), {C::SendFile, {"dir"}, {"dir"}}},
        {QStringLiteral("summary"),
         {C::Summary, {"pdf", "csv", "xls", "xlsx"}, {"pdf", "csv", "xls", "xlsx"}}},
        {QStringLiteral("category"),
         {C::Category, {"pdf", "csv", "xls", "xlsx"}, {"pdf", "csv", "xls", "xlsx"}}},
        {QStringLiteral("notes"), {C::Notes, {"pdf"}, {"pdf"}}},
        {QStringLiteral("worksheet"), {C::Worksheet, {"csv", "allocate", "dip-safety-stock"}, {"csv"}}},
        {QStringLiteral("save"), {C::Save, {"from", "overwrite", "keep-theirs"}, {"from"}}},
        {QStringLiteral("history"), {C::History, {"csv"}, {}}},
        {QStringLiteral("help"), {C::Help, {}, {}}},
    };
    return table;
}

const QHash<QString, BatchOptions::NoteLayout>& layouts()
{
    using L = BatchOptions::NoteLayout;
    static const QHash<QString, L> table{{QStringLiteral("a4"), L::A4},
                                         {QStringLiteral("letter"), L::Letter},
                                         {QStringLiteral("m1"), L::M1},
                                         {QStringLiteral("return"), L::Return},
                                         {QStringLiteral("hqm"), L::Hqm}};
    return table;
}

// Empty items are dropped: " A, ,B ," gives ["A", "B"], and "" gives an empty list.
QStringList splitList(const QString& text)
{
    QStringList items;
    for (const QString& item : text.split(QLatin1Char(','))) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items << trimmed;
    }
    return items;
}

// Returns false so callers can write "return refuse(...)"; a null error pointer just drops the
// text.
bool refuse(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool BatchOptions::requested(const QStringList& arguments)
{
    return !arguments.isEmpty() && arguments.first() == BatchFlag;
}

// argv[0] is the program name, so the flag is looked for in argv[1]; the QStringList overload gets
// arguments without the program name.
bool BatchOptions::requested(int argc, char** argv)
{
    return argc > 1 && QString::fromLocal8Bit(argv[1]) == BatchFlag;
}

bool BatchOptions::parse(const QStringList& arguments, const QString& workingFolder, QString* error)
{
    *this = BatchOptions();
    if (!requested(arguments))
        return refuse(error, QStringLiteral("the first argument must be --batch"));

    QStringList positional;
    QHash<QString, QString> values;
    QSet<QString> seen;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Anything not starting with "--", including a bare "--" or "-x", counts as positional; a
        // stray word is later refused as an unknown command or an unexpected argument.
        if (!argument.startsWith(QLatin1String("--")) || argument == QLatin1String("--")) {
            positional << argument;
            continue;
        }
        QString name = argument.mid(2);
        std::optional<QString> inlineValue;
        // The split is at the first '=': "--heading=a=b" gives heading "a=b", and "--date=" gives
        // date "".
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            inlineValue = name.mid(equals + 1);
            name = name.left(equals);
        }
        const auto rule = optionRules().constFind(name);
        if (rule == optionRules().constEnd())
            return refuse(error, QStringLiteral("unknown option --") + name);
        // A repeat is refused even when it carries the same value.
        if (seen.contains(name))
            return refuse(error, QStringLiteral("option --") + name + QStringLiteral(" given twice"));
        seen.insert(name);
        if (rule->kind == Kind::Flag) {
            if (inlineValue)
                return refuse(error, QStringLiteral("option --") + name + QStringLiteral(" takes no value"));
            // Flags are stored with an empty value; later code tests them only with contains().
            values.insert(name, QString());
            continue;
        }
        // The next argument is taken as the value even when it starts with "--": "--heading
        // --help" sets heading to "--help", and i is advanced past it so it is never read as an
        // option.
        if (!inlineValue) {
            if (i + 1 >= arguments.size())
                return refuse(error, QStringLiteral("option --") + name + QStringLiteral(" needs a value"));
            inlineValue = arguments.at(++i);
        }
        values.insert(name, *inlineValue);
    }

    // --help wins over every command check once all options have parsed, so "--batch frob --help"
    // shows help; an unknown or repeated option has already refused before this point.
    if (values.contains(QStringLiteral("help"))) {
        command = Command::Help;
        return true;
    }
    if (positional.isEmpty())
        return refuse(error, QStringLiteral("no command given (see --batch --help)"));
    const QString name = positional.takeFirst();
    const auto found = commands().constFind(name);
    if (found == commands().constEnd())
        return refuse(error, QStringLiteral("unknown command ") + name);
    const CommandRule& rule = found.value();
    command = rule.command;
    if (command == Command::Help)
        return true;

    // notes alone takes a second positional word, the layout; every other command must have none
    // left.
    if (command == Command::Notes) {
        if (positional.isEmpty())
            return refuse(error, QStringLiteral("notes needs a layout: a4, letter, m1, return or hqm"));
        const QString layoutName = positional.takeFirst();
        const auto l = layouts().constFind(layoutName);
        if (l == layouts().constEnd())
            return refuse(error, QStringLiteral("unknown note layout ") + layoutName);
        layout = l.value();
    }
    if (!positional.isEmpty())
        return refuse(error, QStringLiteral("unexpected argument ") + positional.first());

    // This starts true only for a command with no required file, which is history once help has
    // returned.
    bool hasRequired = rule.required.isEmpty();
    // QHash order is unspecified, so when several options break the rules, which one is named may
    // vary between runs. Example: "summary" alone gives "summary needs --pdf, --csv, --xls,
    // --xlsx", and "summary --xls=" gives "option --xls needs a file name".
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const OptionRule& option = optionRules().value(it.key());
        if (option.selection)
            continue;
        if (!rule.outputs.contains(it.key()))
            return refuse(error, name + QStringLiteral(" takes no option --") + it.key());
        if (option.kind == Kind::Flag)
            continue;
        if (it.value().isEmpty())
            return refuse(error,
                          QStringLiteral("option --") + it.key() + QStringLiteral(" needs a file name"));
        if (rule.required.contains(it.key()))
            hasRequired = true;
    }
    if (!hasRequired)
        return refuse(error, name + QStringLiteral(" needs --") + rule.required.join(QStringLiteral(", --")));

    // A relative name is resolved against workingFolder and cleaned, so base "/work" with
    // "out/../a.pdf" gives "/work/a.pdf"; an absent option stays empty.
    const QDir base(workingFolder);
    const auto file = [&](const char* key) {
        const QString value = values.value(QLatin1String(key));
        return value.isEmpty() ? QString() : QDir::cleanPath(base.absoluteFilePath(value));
    };
    dir = file("dir");
    pdf = file("pdf");
    csv = file("csv");
    xls = file("xls");
    xlsx = file("xlsx");
    from = file("from");

    // The date is set only when given, so orderDate() can tell "absent" (today) from "given blank"
    // ("--date=").
    if (values.contains(QStringLiteral("date")))
        date = values.value(QStringLiteral("date"));
    shift = values.value(QStringLiteral("shift")).trimmed();
    types = splitList(values.value(QStringLiteral("types")));
    excludeTypes = values.contains(QStringLiteral("exclude-types"));
    const QString storeText = values.value(QStringLiteral("stores"));
    // Only the whole word "all" after trimming selects every store, and it leaves stores empty;
    // "all,S1" or "ALL" is read as a list of IDs, giving ["all", "S1"] or ["ALL"].
    allStores = storeText.trimmed() == QLatin1String("all");
    if (!allStores)
        stores = splitList(storeText);
    landscape = values.contains(QStringLiteral("landscape"));
    printQty0 = values.contains(QStringLiteral("print-qty0"));
    noAmount = values.contains(QStringLiteral("no-amount"));
    updatePrice = values.contains(QStringLiteral("update-price"));
    if (values.contains(QStringLiteral("heading")))
        heading = values.value(QStringLiteral("heading"));
    printer = values.value(QStringLiteral("printer"));
    overwrite = values.contains(QStringLiteral("overwrite"));
    keepTheirs = values.contains(QStringLiteral("keep-theirs"));
    // The command check above accepts both flags for save, so their clash is caught only here;
    // fields set before this point stay set when false is returned.
    if (overwrite && keepTheirs)
        return refuse(error, QStringLiteral("--overwrite and --keep-theirs exclude each other"));
    allocate = values.contains(QStringLiteral("allocate"));
    dipSafetyStock = values.contains(QStringLiteral("dip-safety-stock"));
    // The flag changes how the worksheet command allocates, and means nothing without --allocate.
    if (dipSafetyStock && !allocate)
        return refuse(error, QStringLiteral("--dip-safety-stock goes with --allocate"));
    return true;
}

// display must not be null; error may be, since refuse() checks it. Nothing is written to error
// when true is returned.
bool BatchOptions::orderDate(QString* display, QString* error) const
{
    if (!date) {
        *display = DBDateDisp(QDate::currentDate());
        return true;
    }
    // A blank value is passed on as typed, spaces included, and is not read by TypedDate.
    if (date->trimmed().isEmpty()) {
        *display = *date;
        return true;
    }
    // The field's own reading: a spelling it takes is the day it shows, one it refuses is refused
    // here with the words the clerk would see.
    const TypedDate typed = TypedDate::read(*date);
    if (!typed.ok())
        return refuse(error, QStringLiteral("--date: ") + typed.message());
    *display = typed.display();
    return true;
}

// Lists the same commands and options as optionRules() and commands(); an entry added to a table
// needs its line here too. runBatch() prints this to standard output.
QString BatchOptions::usage()
{
    return QStringLiteral(
        "Usage: DPX703 --batch COMMAND [OPTIONS]\n"
        "Runs one command of the program without a window, signed in as the window is (the menu\n"
        "program's hand-over in the per-user settings store). Messages go to standard error.\n"
        "\n"
        "Commands:\n"
        "  sendfile --dir DIR           the delivery file MATORDER.txt (產生配送檔)\n"
        "  summary  [--pdf F] [--csv F] [--xls F] [--xlsx F]\n"
        "                               store delivery summary (分店配送統計表)\n"
        "  category [--pdf F] [--csv F] [--xls F] [--xlsx F]\n"
        "                               store delivery category summary (分店配送分類統計表)\n"
        "  notes a4|letter|m1|return|hqm --pdf F\n"
        "                               delivery notes A4, Letter, M1 (the HQM layout where the\n"
        "                               installation uses it), M1 return notes, HQM layout\n"
        "  worksheet --csv F [--allocate [--dip-safety-stock]]\n"
        "                               the worksheet as 設定配送量 builds it, header row included;\n"
        "                               --allocate shares short headquarters stock first (依庫存分配),\n"
        "                               --dip-safety-stock lets it share the safety stock too\n"
        "  save --from F [--overwrite | --keep-theirs]\n"
        "                               delivery quantities from a worksheet CSV, checked cell by\n"
        "                               cell, saved through 存檔 (all or nothing). Lines someone\n"
        "                               else changed since the file was written (or, for a file\n"
        "                               without its base columns, since this run built the\n"
        "                               worksheet) stop the save, one line each on standard\n"
        "                               error; --overwrite writes the cells the file changed over\n"
        "                               them (the others keep theirs), --keep-theirs leaves them\n"
        "                               and saves the rest\n"
        "  history [--csv F]            the delivery changes of the date and stores (變更記錄):\n"
        "                               store, material, order number, old and new quantity and\n"
        "                               price, user, time and how it was saved; standard output,\n"
        "                               or a CSV file. Nothing where the installation keeps none\n"
        "  help                         this text\n"
        "\n"
        "Selection (the fields and boxes of the window):\n"
        "  --date DATE         order date as the window's field takes it, in the Calendar form of\n"
        "                      IDPARAM.INI (2024/5/17, 20240517 for YYYY/MM/DD) (default today)\n"
        "  --shift CODE        shift code (installations that work per shift)\n"
        "  --types A,B         material types (default all)\n"
        "  --exclude-types     print the materials not of those types (不列印指定的類別)\n"
        "  --stores ID,ID|all  stores (all: every store of the store list)\n"
        "  --landscape         landscape summaries (橫印)\n"
        "  --print-qty0        print zero quantities (訂購數量0要列印)\n"
        "  --no-amount         A4 notes without amounts (分店送貨單不印金額)\n"
        "  --update-price      save with the current prices (存檔時使用目前的單價)\n"
        "  --heading TEXT      heading of the M1 and HQM notes (default DPX703_HeadM1)\n"
        "  --printer NAME      printer of the M1 and Letter notes\n"
        "\n"
        "Exit status: 0 done, 1 refused or nothing to do (no date, no store, no data, bad\n"
        "option or cell, conflicting lines, another save held the save lock past its time-out),\n"
        "2 failure (also recorded in the error log).\n");
}
