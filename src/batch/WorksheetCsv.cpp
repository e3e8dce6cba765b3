#include "batch/WorksheetCsv.h"

#include "app/NumberText.h"
#include "spreadsheet/CsvWriter.h"
#include "worksheet/WorksheetModel.h"

namespace
{

// A spreadsheet program may write a number back in another form (12.50 for 12.5): the same
// number is the same value.
bool sameValue(int col, const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (col <= WorksheetModel::UnitCol)
        return false;
    return IsNumber(a) && IsNumber(b) && NumVal(a) == NumVal(b);
}

QString where(int line, int col, const QString& heading)
{
    return QStringLiteral("line %1, column %2 (%3): ").arg(line).arg(col + 1).arg(heading);
}

} // namespace

QList<QStringList> WorksheetCsv::rows(const WorksheetModel& sheet)
{
    QList<QStringList> rows;
    for (int r = 0; r <= sheet.lastRow(); ++r) {
        QStringList cells;
        for (int c = 0; c < sheet.cols(); ++c)
            cells << sheet.text(r, c);
        rows << cells;
    }
    return rows;
}

bool WorksheetCsv::write(const WorksheetModel& sheet, const QString& path, QString* error)
{
    return CsvWriter::write(path, rows(sheet), sheet.cols(), error);
}

bool WorksheetCsv::apply(WorksheetModel& sheet, const QList<QStringList>& rows, QStringList* problems)
{
    QStringList found;
    const int cols = sheet.cols();
    const QStringList header = WorksheetCsv::rows(sheet).value(0);

    QStringList fileHeader = rows.value(0);
    while (fileHeader.size() > cols && fileHeader.last().isEmpty())
        fileHeader.removeLast();
    if (rows.isEmpty() || fileHeader != header) {
        found << QStringLiteral("line 1: the header is not the worksheet's: ") +
                     header.join(QLatin1Char(','));
        if (problems)
            *problems = found;
        return false;
    }
    if (rows.size() - 1 != sheet.lastRow())
        found << QStringLiteral("the file has %1 material lines, the worksheet %2")
                     .arg(rows.size() - 1)
                     .arg(sheet.lastRow());

    struct Edit {
        int row;
        int col;
        QString text;
    };
    QList<Edit> edits;
    const int lines = static_cast<int>(qMin<qsizetype>(rows.size() - 1, sheet.lastRow()));
    for (int r = 1; r <= lines; ++r) {
        const QStringList& cells = rows.at(r);
        for (int c = cols; c < cells.size(); ++c) {
            if (!cells.at(c).isEmpty())
                found << where(r + 1, c, QString()) + QStringLiteral("beyond the worksheet's last column");
        }
        for (int c = 0; c < cols; ++c) {
            if (c == WorksheetModel::TotalCol)
                continue;
            const QString text = cells.value(c);
            const QString current = sheet.text(r, c);
            if (sameValue(c, text, current))
                continue;
            if (!WorksheetModel::isEditable(c, cols)) {
                found << where(r + 1, c, header.at(c)) +
                             QStringLiteral("cannot be edited (the worksheet has \"") + current +
                             QStringLiteral("\", the file \"") + text + QStringLiteral("\")");
                continue;
            }
            if (!WorksheetModel::acceptsEdit(c, text)) {
                found << where(r + 1, c, header.at(c)) + QStringLiteral("必需為數字: \"") + text +
                             QLatin1Char('"');
                continue;
            }
            edits.append({r, c, text});
        }
    }
    if (!found.isEmpty()) {
        if (problems)
            *problems = found;
        return false;
    }
    // Through the grid's own edit path, which checks the cell again and totals its row.
    for (const Edit& e : edits)
        sheet.setData(sheet.index(e.row - 1, e.col), e.text, Qt::EditRole);
    return true;
}
