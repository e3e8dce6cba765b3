// The commands on the tables of installations that have run for years: names and store codes in
// blank-padded CHAR columns of different widths, and columns whose "=" ignores trailing blanks or
// letter case. Every layout must give what the exact columns give.

#include "BatchFixture.h"

#include "app/NumberText.h"
#include "app/Selection.h"
#include "batch/CsvReader.h"
#include "db/Connection.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "support/RecordingNotifier.h"
#include "support/RecordingUi.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

namespace
{

struct Layout {
    const char* name;
    Backend backend;
    QStringList alter;                       // PostgreSQL: the columns' types
    QList<QPair<QString, QString>> collated; // SQLite: table, "column COLLATE x"
    enum Spelling { AsWritten, Padded, OtherCase };
    Spelling names = AsWritten; // how the other programs wrote names
    Spelling codes = AsWritten; // and store codes
};

std::string layoutName(const ::testing::TestParamInfo<Layout>& info)
{
    return info.param.name;
}

void PrintTo(const Layout& layout, std::ostream* os)
{
    *os << layout.name;
}

const Layout Layouts[] = {
    {"Exact_SQLite", Backend::SQLite, {}, {}},
    {"Exact_PostgreSQL", Backend::PostgreSQL, {}, {}},
    {"OrderNameChar30_PostgreSQL",
     Backend::PostgreSQL,
     {"ALTER TABLE MATORDER ALTER COLUMN MatName TYPE CHAR(30)"},
     {}},
    {"NamesChar20_30_40_PostgreSQL",
     Backend::PostgreSQL,
     {"ALTER TABLE MatList ALTER COLUMN MatName TYPE CHAR(20)",
      "ALTER TABLE MATORDER ALTER COLUMN MatName TYPE CHAR(30)",
      "ALTER TABLE matrpt ALTER COLUMN matname TYPE CHAR(40)"},
     {}},
    {"StoreCodesChar_PostgreSQL",
     Backend::PostgreSQL,
     {"ALTER TABLE Store ALTER COLUMN StoreID TYPE CHAR(10)",
      "ALTER TABLE MATORDER ALTER COLUMN StoreID TYPE CHAR(12)",
      "ALTER TABLE MatList ALTER COLUMN MatNo TYPE CHAR(12)",
      "ALTER TABLE MatList ALTER COLUMN MatUnit TYPE CHAR(6)",
      "ALTER TABLE MatList ALTER COLUMN MatName TYPE CHAR(20)"},
     {}},
    {"NamesChar_ODBC",
     Backend::Odbc,
     {"ALTER TABLE MatList ALTER COLUMN MatName TYPE CHAR(20)",
      "ALTER TABLE MATORDER ALTER COLUMN MatName TYPE CHAR(30)",
      "ALTER TABLE Store ALTER COLUMN StoreID TYPE CHAR(10)"},
     {}},
    {"Rtrim_SQLite",
     Backend::SQLite,
     {},
     {{"MatList", "MatName NVARCHAR(40) NOT NULL COLLATE RTRIM"},
      {"MATORDER", "MatName NVARCHAR(40) COLLATE RTRIM"},
      {"MATORDER", "StoreID VARCHAR(10) COLLATE RTRIM"},
      {"matrpt", "matname NVARCHAR(40) NOT NULL COLLATE RTRIM"}},
     Layout::Padded,
     Layout::Padded},
    {"Nocase_SQLite",
     Backend::SQLite,
     {},
     {{"MatList", "MatName NVARCHAR(40) NOT NULL COLLATE NOCASE"},
      {"MATORDER", "MatName NVARCHAR(40) COLLATE NOCASE"},
      {"MATORDER", "StoreID VARCHAR(10) COLLATE NOCASE"},
      {"Store", "StoreID VARCHAR(10) NOT NULL PRIMARY KEY COLLATE NOCASE"},
      {"matrpt", "matname NVARCHAR(40) NOT NULL COLLATE NOCASE"}},
     Layout::OtherCase,
     Layout::OtherCase},
    // A case-insensitive master beside blank-insensitive orders: the save looks each line up.
    {"NocaseMasterRtrimOrders_SQLite",
     Backend::SQLite,
     {},
     {{"MatList", "MatName NVARCHAR(40) NOT NULL COLLATE NOCASE"},
      {"MATORDER", "MatName NVARCHAR(40) COLLATE RTRIM"},
      {"MATORDER", "StoreID VARCHAR(10) COLLATE NOCASE"},
      {"Store", "StoreID VARCHAR(10) NOT NULL PRIMARY KEY COLLATE NOCASE"},
      {"matrpt", "matname NVARCHAR(40) NOT NULL COLLATE RTRIM"}},
     Layout::Padded,
     Layout::OtherCase},
};

QList<QStringList> readCsv(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return CsvReader::parse(file.readAll());
}

/** The lines of \a rows whose first cell is one of \a keys, each cut to \a width cells and joined. */
QStringList linesOf(const QList<QStringList>& rows, const QStringList& keys, int width)
{
    QStringList out;
    for (const QStringList& row : rows)
        if (keys.contains(row.value(0)))
            out << row.mid(0, width).join(QLatin1Char(','));
    return out;
}

} // namespace

class OldInstallation : public BatchBase, public ::testing::WithParamInterface<Layout>
{
protected:
    void SetUp() override
    {
        setUpOn(GetParam().backend);
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const QString& alter : GetParam().alter)
            m_main->exec(alter);
        for (const auto& [table, column] : GetParam().collated)
            recollate(table, column);

        m_main->insert(
            QStringLiteral("MatList"),
            {{"MatNo", "M005"}, {"MatName", "Milk"}, {"MatType", "A"}, {"MatUnit", "瓶"}, {"MatPrice", 50}});
        order(QStringLiteral("S01"), QStringLiteral("A0001"), QStringLiteral("Milk"), 2, 10);
        order(QStringLiteral("S02"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 8, 46);
        order(QStringLiteral("S03"), QStringLiteral("DPX"), QStringLiteral("吐司"), -3, 32);
        m_main->insert(QStringLiteral("matrpt"), {{"storeid", "DPX"},
                                                  {"matname", name(QStringLiteral("鮮奶"))},
                                                  {"SCDate", QDate(2024, 5, 16)},
                                                  {"SCQty", 25}});
    }

    QString name(const QString& text) const { return spelled(text, GetParam().names); }
    QString code(const QString& text) const { return spelled(text, GetParam().codes); }

    /** \a text as the layout's other programs wrote it: padded, or in another letter case. */
    static QString spelled(const QString& text, Layout::Spelling spelling)
    {
        switch (spelling) {
        case Layout::Padded:
            return text + QStringLiteral("   ");
        case Layout::OtherCase:
            return text.toLower() == text ? text.toUpper() : text.toLower();
        case Layout::AsWritten:
            break;
        }
        return text;
    }

    void order(const QString& store, const QString& orderNo, const QString& name, double qty, double price)
    {
        m_main->insert(QStringLiteral("MATORDER"), {{"StoreID", code(store)},
                                                    {"OrderDate", QDate(2024, 5, 17)},
                                                    {"OrderNo", orderNo},
                                                    {"MatName", this->name(name)},
                                                    {"Qty", qty},
                                                    {"MatPrice", price}});
    }

    // SQLite changes a column's collation only by building the table again.
    void recollate(const QString& table, const QString& column)
    {
        auto db = m_main->connect();
        QString sql =
            db->openRecordSet("select sql from sqlite_master where type = 'table' and name = '" + table + "'")
                ->text(0);
        QStringList indexes;
        for (auto rs =
                 db->openRecordSet("select sql from sqlite_master where type = 'index' and tbl_name = '" +
                                   table + "' and sql is not null");
             !rs->eof(); rs->moveNext())
            indexes << rs->text(0);
        const QString name = column.section(QLatin1Char(' '), 0, 0);
        const QRegularExpression definition(QStringLiteral("\\b") + name + QStringLiteral("\\b[^,\\n]*"),
                                            QRegularExpression::CaseInsensitiveOption);
        ASSERT_TRUE(sql.contains(definition)) << sql.toStdString();
        sql.replace(definition, column);
        db.reset();
        m_main->exec("ALTER TABLE " + table + " RENAME TO old_" + table);
        m_main->exec(sql);
        m_main->exec("INSERT INTO " + table + " SELECT * FROM old_" + table);
        m_main->exec("DROP TABLE old_" + table);
        for (const QString& index : indexes)
            m_main->exec(index);
    }

    /** The day's delivery lines as RNo|store|name|qty|price, codes and names as the clerk knows them. */
    QStringList deliveryLines()
    {
        QStringList lines;
        auto db = m_main->connect();
        for (auto rs = db->openRecordSet(QStringLiteral("select RNo, StoreID, MatName, Qty, MatPrice from "
                                                        "MATORDER where OrderNo = 'DPX' order by RNo"));
             !rs->eof(); rs->moveNext())
            lines << QStringList{rs->text(0), rs->text(1).trimmed().toUpper(),
                                 rs->text(2).trimmed().toUpper(), NumText(NumVal(rs->value(3))),
                                 NumText(NumVal(rs->value(4)))}
                         .join(QLatin1Char('|'));
        return lines;
    }

    /** The stores option, with the first code spelled as the layout's programs spell it. */
    QString stores() const { return code(QStringLiteral("S01")).trimmed() + QStringLiteral(",S02,S03"); }
};

// The worksheet shows the orders and the saved lines, an unchanged worksheet saved (window and
// batch) changes no stored line, an edit changes just its line, both summaries total as on exact
// columns, a note and the allocation see the day's lines, and --stores takes the codes.
TEST_P(OldInstallation, EveryCommandGivesWhatExactColumnsGive)
{
    const QStringList materials{"M001", "M002", "M003", "M004", "M005"};
    const QStringList built{"M001,鮮奶,瓶,20,12,12,7,8,,,46", "M002,吐司,條,2,5,5,,,9,-3,32",
                            "M005,Milk,瓶,2,2,2,,,,,50", "M003,雞蛋,盒,2.5,2.5,2.5,,,,,60",
                            "M004,奶油,塊,0,,,3,,,,85.25"};
    const QStringList before = deliveryLines();
    ASSERT_EQ(before.size(), 2);

    // The worksheet as built, then saved unchanged through batch mode.
    BatchResult r = run({"worksheet", "--date", Day, "--stores", stores(), "--csv", scratch("w.csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(linesOf(readCsv(scratch("w.csv")), materials, 11), built);
    r = run({"save", "--date", Day, "--stores", stores(), "--from", scratch("w.csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QStringList after = deliveryLines();
    EXPECT_EQ(after.mid(0, 2), before) << "the stored lines stay as they were";
    // The proposals of S01, which had no delivery order, are new lines.
    ASSERT_EQ(after.size(), 6) << after.join(' ').toStdString();
    const QStringList saved = after;

    // Again through the window's own commands: nothing changes.
    {
        RecordingNotifier notifier;
        WorksheetModel sheet;
        ASSERT_TRUE(fmDPX0509_cmdCalc_Click(windowSelection({"S01", "S02", "S03"}), sheet, notifier));
        EXPECT_EQ(sheet.text(3, WorksheetModel::MatNameCol), QStringLiteral("Milk"));
        ASSERT_TRUE(fmDPX0509_cmdSave_Click(windowSelection({"S01", "S02", "S03"}), sheet, notifier));
        EXPECT_EQ(deliveryLines(), saved);
    }

    // An edit in a spreadsheet that drops the names' padding: only its own line changes.
    r = run({"worksheet", "--date", Day, "--stores", stores(), "--csv", scratch("e.csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QByteArray csv;
    {
        QFile file(scratch("e.csv"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        csv = file.readAll();
    }
    const QByteArray edited = csv.replace(QByteArray(",9,-3,"), QByteArray(",9,-4,"));
    {
        QFile file(scratch("e.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(edited);
    }
    r = run({"save", "--date", Day, "--stores", stores(), "--from", scratch("e.csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QStringList expected = saved;
    expected[1].replace(QStringLiteral("|-3|"), QStringLiteral("|-4|"));
    EXPECT_EQ(deliveryLines(), expected);

    // Both summaries: 鮮奶 8 of S02 and 12 of S01, 吐司 -4 of S03 and 5 of S01, 雞蛋 2.5, Milk 2.
    r = run({"summary", "--date", Day, "--stores", stores(), "--csv", scratch("s.csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QList<QStringList> summary = readCsv(scratch("s.csv"));
    EXPECT_EQ(linesOf(summary, materials, 7), (QStringList{"M001,鮮奶,20,瓶,12,8,", "M002,吐司,1,條,5,,-4",
                                                           "M003,雞蛋,2.5,盒,2.5,,", "M005,Milk,2,瓶,2,,"}));
    // 45.5 × 20 + 32 × 1 + 60 × 2.5 + 50 × 2 = 1,192
    EXPECT_EQ(summary.last().value(0), QStringLiteral("總金額:1,192"));
    EXPECT_TRUE(summary.value(2).join(QLatin1Char(',')).startsWith(QStringLiteral("分店：,S01,S02,S03")))
        << summary.value(2).join(QLatin1Char(',')).toStdString();
    r = run({"category", "--date", Day, "--stores", stores(), "--csv", scratch("c.csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(linesOf(readCsv(scratch("c.csv")), materials, 7),
              (QStringList{"M001,鮮奶,20,瓶,12,8,0", "M002,吐司,1,條,5,0,-4", "M005,Milk,2,瓶,2,0,0",
                           "M003,雞蛋,2.5,盒,2.5,0,0"}));

    // One note: S02's 8 bottles at 45.5.
    r = run({"notes", "a4", "--date", Day, "--stores", "S02", "--pdf", scratch("n.pdf")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString note = pdfText(scratch("n.pdf"));
    EXPECT_TRUE(note.contains(QStringLiteral("鮮奶"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("364"))) << note.toStdString();

    // The allocation sees the day's orders of 鮮奶 and its count of 25 against a safety stock of 20.
    r = run({"worksheet", "--date", Day, "--stores", stores(), "--csv", scratch("a.csv"), "--allocate"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("庫存不足 1 項物料"))) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Layouts, OldInstallation, ::testing::ValuesIn(Layouts), layoutName);

// Case-insensitive name columns: "Milk" and "MILK" are one material to the server, shown as two rows.
// The build fills the first, an unchanged save keeps the stored line, the last row the clerk
// changed is the one saved, and a CSV's name cells may come back trimmed, padded or in other case.
class CaseInsensitiveNames : public OldInstallation
{
};

TEST_P(CaseInsensitiveNames, NamesTheColumnFindsEqualAreOneMaterial)
{
    m_main->insert(
        QStringLiteral("MatList"),
        {{"MatNo", "M006"}, {"MatName", "MILK"}, {"MatType", "A"}, {"MatUnit", "瓶"}, {"MatPrice", 50}});
    m_main->insert(
        QStringLiteral("MatList"),
        {{"MatNo", "M007"}, {"MatName", "   "}, {"MatType", "A"}, {"MatUnit", "包"}, {"MatPrice", 1}});
    BatchResult r = run({"worksheet", "--date", Day, "--stores", "S01", "--csv", scratch("w.csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QList<QStringList> rows = readCsv(scratch("w.csv"));
    EXPECT_EQ(linesOf(rows, {"M005", "M006"}, 6), (QStringList{"M005,Milk,瓶,2,2,2", "M006,MILK,瓶,0,,"}));
    for (QStringList& row : rows)
        if (row.value(0) == QLatin1String("M005"))
            row[1] = QStringLiteral(" mILK  ");
    QString text;
    for (const QStringList& row : rows)
        text += row.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    {
        QFile file(scratch("w.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    r = run({"save", "--date", Day, "--stores", "S01", "--from", scratch("w.csv")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const auto milk = [this] {
        QStringList lines;
        for (const QString& line : deliveryLines())
            if (line.section('|', 1, 2) == QLatin1String("S01|MILK"))
                lines << line.section('|', 3, 3);
        return lines;
    };
    EXPECT_EQ(milk(), QStringList{"2"});

    RecordingNotifier notifier;
    WorksheetModel sheet;
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(windowSelection({"S01"}), sheet, notifier));
    ASSERT_EQ(sheet.text(4, WorksheetModel::MatNameCol), QStringLiteral("MILK"));
    ASSERT_TRUE(sheet.setData(sheet.index(3, 5), QStringLiteral("4"), Qt::EditRole));
    ASSERT_TRUE(fmDPX0509_cmdSave_Click(windowSelection({"S01"}), sheet, notifier));
    EXPECT_EQ(milk(), QStringList{"4"});
}

INSTANTIATE_TEST_SUITE_P(Layouts, CaseInsensitiveNames, ::testing::Values(Layouts[7]), layoutName);
