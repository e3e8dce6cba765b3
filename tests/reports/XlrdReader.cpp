/*
 * Reads a workbook for the tests by running an inline Python script under /usr/bin/python3 with
 * xlrd, which prints the sheets as JSON. Each sheet gives its name, each cell's ctype and value,
 * and the positions of bold cells. The call blocks for up to two minutes. Any failure gives a null
 * document, with standard error and the process error text in the optional error string.
 * reportsData builds a file path under the tests' reports data folder.
 */
#include "XlrdReader.h"

#include <QProcess>

namespace
{

// formatting_info=True is needed for xf_list and font_list, which give each cell's bold flag.
const char* workbookScript = R"PY(
import sys, json, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = {"sheets": []}
for s in book.sheets():
    rows, bold = [], []
    for r in range(s.nrows):
        cells = []
        for c, cell in enumerate(s.row(r)):
            cells.append([cell.ctype, cell.value])
            if book.font_list[book.xf_list[cell.xf_index].font_index].bold:
                bold.append([r, c])
        rows.append(cells)
    out["sheets"].append({"name": s.name, "rows": rows, "bold": bold})
print(json.dumps(out))
)PY";

} // namespace

QJsonDocument readWorkbook(const QString& path, QString* error)
{
    // Debian's own interpreter: the one that has xlrd.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(workbookScript), path});
    // A timeout, a crash and a non-zero exit code all count as failure.
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(python.readAllStandardOutput(), &parseError);
    // The parse error is reported only when no document came out.
    if (error && doc.isNull())
        *error = parseError.errorString();
    return doc;
}

QString reportsData(const QString& name)
{
    return QStringLiteral(DPX_TEST_DATA_DIR "/reports/") + name;
}
