/*
 * Reads the workbooks and CSV files that tests produce by running embedded Python scripts under
 * /usr/bin/python3 and parsing the JSON they print. For the LibreOffice view, the file is first
 * converted by headless soffice into a flat ODF document, which another script then reads. Every
 * child process goes through runBounded, which gives it a process group of its own and kills the
 * whole group on timeout. runPython is the shared path: a failed run, a non-zero exit or
 * unparseable output gives a null document, with the reason in the optional error string.
 * sheetNamed, shownCells and shownRows turn the JSON into per-row text lists for comparisons.
 */
#include "support/WorkbookReaders.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace
{

// formatting_info=True is what makes xlrd fill xf_list, font_list and colinfo_map. Each cell goes
// out as [ctype, value], bold cells as [row, col] pairs, and filled cells under a "row,col" key
// with their pattern colour index.
const char* xlsScript = R"PY(
import sys, json, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = {"sheets": []}
for s in book.sheets():
    rows, bold, fills = [], [], {}
    for r in range(s.nrows):
        cells = []
        for c, cell in enumerate(s.row(r)):
            cells.append([cell.ctype, cell.value])
            xf = book.xf_list[cell.xf_index]
            if book.font_list[xf.font_index].bold:
                bold.append([r, c])
            if xf.background.fill_pattern:
                fills["%d,%d" % (r, c)] = xf.background.pattern_colour_index
        rows.append(cells)
    out["sheets"].append({"name": s.name, "rows": rows, "merged": [list(m) for m in s.merged_cells],
                          "widths": {str(k): v.width for k, v in s.colinfo_map.items()},
                          "bold": bold, "fills": fills})
print(json.dumps(out))
)PY";

// The utf-8-sig encoding drops a leading byte-order mark when there is one. newline='' leaves line
// breaks inside quoted fields to the csv module.
const char* csvScript = R"PY(
import sys, csv, json
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    print(json.dumps(list(csv.reader(f))))
)PY";

// Empty cells are written as ["", None] so later cells keep their column positions. Only widths
// marked customWidth are reported, and row-height keys are shifted down by one so they match the
// zero-based row indices in rows.
const char* xlsxScript = R"PY(
import sys, json, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": []}
for ws in book.worksheets:
    rows, bold = [], []
    for r, row in enumerate(ws.iter_rows()):
        cells = []
        for c, cell in enumerate(row):
            if cell.value is None:
                cells.append(["", None])
                continue
            cells.append([cell.data_type, cell.value])
            if cell.font is not None and cell.font.b:
                bold.append([r, c])
        rows.append(cells)
    widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
    heights = {str(k - 1): d.height for k, d in ws.row_dimensions.items() if d.height}
    out["sheets"].append({"name": ws.title, "rows": rows, "bold": bold, "frozen": ws.freeze_panes,
                          "widths": widths, "heights": heights})
print(json.dumps(out))
)PY";

// Reads the flat ODF document Calc wrote. Runs of repeated empty cells and rows (a sheet's unused
// part comes as one such run) are kept only where something follows them.
const char* flatOdfScript = R"PY(
import sys, json, xml.etree.ElementTree as ET
NS = {"office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
      "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
      "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}
def q(ns, name):
    return "{%s}%s" % (NS[ns], name)
def text_of(el):
    out = [el.text or ""]
    for child in el:
        if child.tag == q("text", "s"):
            out.append(" " * int(child.get(q("text", "c"), "1")))
        elif child.tag == q("text", "tab"):
            out.append("\t")
        elif child.tag == q("text", "line-break"):
            out.append("\n")
        else:
            out.append(text_of(child))
        out.append(child.tail or "")
    return "".join(out)
out = {"sheets": []}
for table in ET.parse(sys.argv[1]).iter(q("table", "table")):
    rows, empty_rows = [], 0
    for row in table.iter(q("table", "table-row")):
        cells, empty_cells = [], 0
        for cell in row:
            if cell.tag not in (q("table", "table-cell"), q("table", "covered-table-cell")):
                continue
            repeat = int(cell.get(q("table", "number-columns-repeated"), "1"))
            kind = cell.get(q("office", "value-type"), "")
            if not kind:
                empty_cells += repeat
                continue
            if kind == "string":
                value = cell.get(q("office", "string-value"))
                if value is None:
                    value = "\n".join(text_of(p) for p in cell.findall(q("text", "p")))
            elif kind == "boolean":
                value = cell.get(q("office", "boolean-value"))
            elif kind in ("date", "time"):
                value = cell.get(q("office", kind + "-value"))
            else:
                value = float(cell.get(q("office", "value")))
            cells += [["", None]] * empty_cells + [[kind, value]] * repeat
            empty_cells = 0
        repeat = int(row.get(q("table", "number-rows-repeated"), "1"))
        if not cells:
            empty_rows += repeat
            continue
        rows += [[]] * empty_rows + [cells] * repeat
        empty_rows = 0
    out["sheets"].append({"name": table.get(q("table", "name")), "rows": rows})
print(json.dumps(out))
)PY";

// One soffice conversion may take 240000 ms, four minutes; Python runs get 120000 ms in runPython.
constexpr int OfficeTimeoutMs = 240000;

/** Runs \a program in a process group of its own, so that a hung run can be stopped whole. */
bool runBounded(QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs)
{
    // setpgid(0, 0) in the child makes it leader of a new group whose id is its pid; that is what
    // lets kill on the negated pid below reach everything it started.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(program, arguments);
    // A program that cannot be started is a failure at once, without waiting for it to finish.
    if (!process.waitForStarted())
        return false;
    // Success needs both a normal exit and exit code 0; a crash or a non-zero code counts as
    // failure.
    if (process.waitForFinished(timeoutMs))
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
    // After SIGKILL has gone to the whole group, the process is given up to five seconds to be
    // collected before false is returned.
    process.waitForFinished(5000);
    return false;
}

} // namespace

QJsonDocument runPython(const QString& script, const QStringList& arguments, QString* error)
{
    QProcess python;
    // The script is passed with -c, so the arguments after it become the script's sys.argv[1:],
    // with path as sys.argv[1].
    if (!runBounded(python, QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments,
                    120000)) {
        if (error)
            *error = QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return {};
    }
    QJsonParseError parseError;
    QJsonDocument doc = QJsonDocument::fromJson(python.readAllStandardOutput(), &parseError);
    // A run that exited with 0 but printed no valid JSON also yields a null document, with the
    // parse error as the reason.
    if (error && doc.isNull())
        *error = parseError.errorString();
    return doc;
}

QString xlsData(const QString& name)
{
    // DPX_TEST_DATA_DIR must be a string literal, since it is joined to "/xls/" by literal
    // concatenation.
    return QStringLiteral(DPX_TEST_DATA_DIR "/xls/") + name;
}

QJsonDocument readWorkbook(const QString& path, QString* error)
{
    return runPython(QString::fromUtf8(xlsScript), {path}, error);
}

QList<QStringList> sheetTexts(const QJsonObject& sheet)
{
    QList<QStringList> rows;
    for (const QJsonValue& r : sheet.value(QStringLiteral("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : r.toArray()) {
            const int type = cell.toArray().at(0).toInt();
            // xlrd types 0 (empty), 1 (text) and 6 (blank) are accepted. Any other type is a
            // non-fatal test failure, and that cell's value is still appended through toString,
            // which gives "" for a non-string JSON value.
            EXPECT_TRUE(type == 0 || type == 1 || type == 6) << "cell type " << type; // empty, text, blank
            cells << cell.toArray().at(1).toString();
        }
        rows << cells;
    }
    return rows;
}

std::optional<QList<QStringList>> readCsv(const QString& path, QString* error)
{
    const QJsonDocument doc = runPython(QString::fromUtf8(csvScript), {path}, error);
    // runPython has already filled error, so only the null result is passed on.
    if (doc.isNull())
        return std::nullopt;
    QList<QStringList> rows;
    // Each CSV row becomes one QStringList, and rows keep whatever lengths the csv module gave
    // them.
    for (const QJsonValue& row : doc.array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

QJsonDocument readXlsx(const QString& path, QString* error)
{
    return runPython(QString::fromUtf8(xlsxScript), {path}, error);
}

bool officeInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
}

QJsonDocument readWithOffice(const QString& path, QString* error)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    QTemporaryDir work;
    // A private HOME folder is created inside the temporary folder, and both are removed when work
    // goes out of scope at return.
    if (office.isEmpty() || !work.isValid() || !QDir(work.path()).mkpath(QStringLiteral("home"))) {
        if (error)
            *error = office.isEmpty() ? QStringLiteral("soffice is not on the PATH") : work.errorString();
        return {};
    }
    QProcess calc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), work.filePath(QStringLiteral("home")));
    // The svp plugin runs Calc without a window system; removing DISPLAY and WAYLAND_DISPLAY keeps
    // it from attaching to a desktop session.
    env.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("svp"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    calc.setProcessEnvironment(env);
    calc.setWorkingDirectory(work.path());
    const QString outDir = work.filePath(QStringLiteral("out"));
    // UserInstallation needs a file URL, hence QUrl::fromLocalFile; the profile folder inside work
    // keeps this run off the user's own LibreOffice profile.
    const QStringList arguments{
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("--nologo"),
        QStringLiteral("--nolockcheck"),
        QStringLiteral("-env:UserInstallation=") +
            QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded),
        QStringLiteral("--convert-to"),
        QStringLiteral("fods"),
        QStringLiteral("--outdir"),
        outDir,
        path};
    const bool ran = runBounded(calc, office, arguments, OfficeTimeoutMs);
    // soffice names its output after the input's complete base name: /x/Report.xls becomes
    // out/Report.fods, and a.v2.xlsx becomes out/a.v2.fods.
    const QString converted = outDir + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".fods");
    // The exit status alone is not enough; the converted file must also exist.
    if (!ran || !QFileInfo::exists(converted)) {
        if (error)
            *error = QStringLiteral("LibreOffice did not convert %1: %2 %3")
                         .arg(path, QString::fromUtf8(calc.readAllStandardError()), calc.errorString());
        return {};
    }
    // The converted file is read while work still exists, since the folder is only removed when
    // the function returns.
    return runPython(QString::fromUtf8(flatOdfScript), {converted}, error);
}

QJsonObject sheetNamed(const QJsonDocument& book, const QString& name)
{
    // The first sheet with a matching name wins; a document without "sheets" gives an empty array
    // and so an empty object.
    for (const QJsonValue& s : book.object().value(QStringLiteral("sheets")).toArray())
        if (s.toObject().value(QStringLiteral("name")).toString() == name)
            return s.toObject();
    return {};
}

QStringList shownCells(const QJsonObject& sheet, int row)
{
    QStringList out;
    // A row index past the end gives an undefined value whose toArray is empty, so the result is
    // an empty list.
    for (const QJsonValue& v : sheet.value(QStringLiteral("rows")).toArray().at(row).toArray()) {
        const QJsonArray cell = v.toArray();
        const QString type = cell.at(0).toString();
        if (type.isEmpty())
            out << QStringLiteral("<empty>");
        else if (type == QLatin1String("s") || type == QLatin1String("string"))
            out << cell.at(1).toString();
        else if (type == QLatin1String("n") || type == QLatin1String("float"))
            out << QStringLiteral("<n:%1>").arg(cell.at(1).toDouble());
        else
            out << QStringLiteral("<%1:%2>").arg(type, cell.at(1).toVariant().toString());
    }
    // Trailing empties are trimmed so rows compare alike however far a reader padded them: ["a",
    // "<empty>", "<empty>"] becomes ["a"], while empty cells between values stay.
    while (!out.isEmpty() && out.last() == QLatin1String("<empty>"))
        out.removeLast();
    return out;
}

QList<QStringList> shownRows(const QJsonObject& sheet)
{
    QList<QStringList> rows;
    // A sheet without rows, including the empty object sheetNamed returns, gives an empty list.
    for (int r = 0; r < sheet.value(QStringLiteral("rows")).toArray().size(); ++r)
        rows << shownCells(sheet, r);
    return rows;
}
