/*
 * Runs an xlrd script through runPython on a workbook file and returns the JSON it prints; xlsData
 * builds paths under the test data folder.
 */
#include "PythonReader.h"

namespace
{

// formatting_info=True is needed for xf_list and font_list. Fills are recorded only for cells with
// a non-zero fill pattern, keyed by "row,col" because JSON object keys are strings.
const char* workbookScript = R"PY(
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

} // namespace

QJsonDocument readWorkbook(const QString& path, QString* error)
{
    return runPython(QString::fromUtf8(workbookScript), {path}, error);
}

QString xlsData(const QString& name)
{
    // DPX_TEST_DATA_DIR must expand to a string literal, since it is joined to "/xls/" at compile
    // time.
    return QStringLiteral(DPX_TEST_DATA_DIR "/xls/") + name;
}
