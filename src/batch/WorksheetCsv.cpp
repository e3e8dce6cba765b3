#include "batch/WorksheetCsv.h"

#include "app/NumberText.h"
#include "batch/BaseStamp.h"
#include "spreadsheet/CsvWriter.h"
#include "worksheet/WorksheetModel.h"

namespace
{

// A spreadsheet program may write a number back in another form (12.50 for 12.5): the same
// number is the same value.
bool sameValue(int col, const QString& a, const QString& b, const TextComparison::Rule& names)
{
    if (a == b)
        return true;
    if (col == WorksheetModel::MatNameCol)
        return names.literalKey(a) == names.literalKey(b);
    // Number and unit are never matched in SQL: a spreadsheet's trimming or padding is no edit.
    if (col <= WorksheetModel::UnitCol)
        return a.trimmed() == b.trimmed();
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
        cells << (r == 0 ? BaseStamp::headings(sheet) : BaseStamp::cells(sheet, r));
        rows << cells;
    }
    return rows;
}

bool WorksheetCsv::write(const WorksheetModel& sheet, const QString& path, QString* error)
{
    const QList<QStringList> lines = rows(sheet);
    return CsvWriter::write(path, lines, int(lines.value(0).size()), error);
}

bool WorksheetCsv::apply(WorksheetModel& sheet, const QList<QStringList>& rows, QStringList* problems,
                         const TextComparison::Rule& materialNames)
{
    QStringList found;
    const int cols = sheet.cols();
    QStringList header;
    for (int c = 0; c < cols; ++c)
        header << sheet.text(0, c);

    QStringList fileHeader = rows.value(0).mid(0, cols);
    const bool stamped = rows.value(0).value(cols).startsWith(BaseStamp::marker());
    if (!stamped) {
        fileHeader = rows.value(0);
        while (fileHeader.size() > cols && fileHeader.last().isEmpty())
            fileHeader.removeLast();
    }
    if (rows.isEmpty() || fileHeader != header) {
        found << QStringLiteral("line 1: the header is not the worksheet's: ") + header.join(QLatin1Char(','));
        if (problems)
            *problems = found;
        return false;
    }
    BaseStamp::Base base;
    if (!BaseStamp::read(sheet, rows, &base, &found)) {
        if (problems)
            *problems = found;
        return false;
    }
    if (rows.size() - 1 != sheet.lastRow())
        found << QStringLiteral("the file has %1 material lines, the worksheet %2")
                     .arg(rows.size() - 1)
                     .arg(sheet.lastRow());

    // With a base, a store whose stored lines are still those the file was built from shows what
    // the file's builder saw: a cell emptied there was emptied in the file. Elsewhere an empty
    // cell may be what the builder saw, and stands for no delivery.
    QVector<bool> unchanged(sheet.storeCount() + 1, true);
    const int lines = static_cast<int>(qMin<qsizetype>(rows.size() - 1, sheet.lastRow()));
    if (base.present) {
        for (int r = 1; r <= lines; ++r)
            for (int k = 1; k <= sheet.storeCount(); ++k) {
                const WorksheetModel::Origin now = sheet.origin(r, WorksheetModel::sendCol(k));
                const WorksheetModel::Origin& then = base.origins[r - 1][k - 1];
                if (now.stored != then.stored || (now.stored && now.storedQty != then.storedQty))
                    unchanged[k] = false;
            }
    }

    struct Edit {
        int row;
        int col;
        QString text;
    };
    QList<Edit> edits;
    const int width = base.present ? cols + sheet.storeCount() + 1 : cols;
    for (int r = 1; r <= lines; ++r) {
        const QStringList& cells = rows.at(r);
        for (int c = width; c < cells.size(); ++c) {
            if (!cells.at(c).isEmpty())
                found << where(r + 1, c, QString()) + QStringLiteral("beyond the worksheet's last column");
        }
        for (int c = 0; c < cols; ++c) {
            if (c == WorksheetModel::TotalCol)
                continue;
            const QString text = cells.value(c);
            const QString current = sheet.text(r, c);
            if (sameValue(c, text, current, materialNames))
                continue;
            if (!WorksheetModel::isEditable(c, cols)) {
                found << where(r + 1, c, header.at(c)) +
                             QStringLiteral("cannot be edited (the worksheet has \"") + current +
                             QStringLiteral("\", the file \"") + text + QStringLiteral("\")");
                continue;
            }
            if (text.isEmpty() && base.present && !unchanged[(c - 3) / 2]) {
                edits.append({r, c, text});
                continue;
            }
            const QString refusal = WorksheetModel::editRefusal(c, text);
            if (!refusal.isEmpty()) {
                found << where(r + 1, c, header.at(c)) + refusal + QStringLiteral(": \"") + text + QLatin1Char('"');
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
    // Through the grid's own edit path, which checks the cell again and totals its row; a cell
    // left empty in the file is emptied as the build would have left it.
    for (const Edit& e : edits) {
        if (e.text.isEmpty()) {
            sheet.setText(e.row, e.col, QString());
            sheet.calcTotalQty(e.row);
        } else {
            sheet.setData(sheet.index(e.row - 1, e.col), e.text, Qt::EditRole);
        }
    }
    // Saved against what the file was built from, not against what the database holds now.
    if (base.present)
        for (int r = 1; r <= lines; ++r)
            for (int k = 1; k <= sheet.storeCount(); ++k) {
                WorksheetModel::Origin origin = sheet.origin(r, WorksheetModel::sendCol(k));
                origin.stored = base.origins[r - 1][k - 1].stored;
                origin.storedQty = base.origins[r - 1][k - 1].storedQty;
                sheet.setOrigin(r, WorksheetModel::sendCol(k), origin);
            }
    return true;
}
