/*
 * Fills a GridModel from a query on the main connection, one grid row per record, through load for
 * both entries. It decides once per field whether values show as display dates, as unpadded
 * fixed-length text or as plain text. It writes each record cell by cell, and afterwards closes
 * the record set and restores redrawing even after a failure.
 */
#include "db/GridLoaders.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "platform/AdoType.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/GridModel.h"

#include <QStringList>

namespace
{
// Row data written on every row this loader adds.
constexpr int LoadedRowData = 9;

// Floating values go through NumText; everything else, a null double included, takes the record
// set's default text.
QString cellText(const QVariant& value)
{
    if (!value.isNull() &&
        (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float))
        return NumText(value.toDouble());
    return DbRecordSet::defaultText(value);
}

bool load(GridModel& grid, const QString& pvSQL, bool showDates, LoadedText text, const QString& name)
{
    bool result = false;
    std::unique_ptr<DbRecordSet> rs;
    try {
        rs = DBConn().openRecordSet(pvSQL);
        grid.setRedraw(false);
        // Drops every data row before reading, so a query with no records leaves only the fixed
        // rows and the result stays false.
        grid.setRows(grid.fixedRows());
        if (!rs->eof()) {
            const int fields = rs->fieldCount();
            grid.setCols(fields);
            QVector<bool> asDisplayDate(fields);
            QVector<bool> unpadded(fields);
            for (int i = 0; i < fields; ++i) {
                const QString upper = rs->fieldName(i).toUpper();
                // Decided per field before the record loop: FILEDATE and UPDDATE keep the client's
                // text even where dates are shown.
                asDisplayDate[i] = showDates && adotype::isDate(rs->fieldType(i)) &&
                                   upper != QLatin1String("FILEDATE") && upper != QLatin1String("UPDDATE");
                unpadded[i] = text == LoadedText::Unpadded && adotype::isFixedLengthText(rs->fieldType(i));
            }
            while (!rs->eof()) {
                QStringList cells;
                for (int i = 0; i < fields; ++i) {
                    const QVariant v = rs->value(i);
                    cells << (asDisplayDate[i] ? DBDateDisp(v)
                              : unpadded[i]    ? rs->shownText(i)
                                               : cellText(v));
                }
                // Cell by cell rather than as one TAB-joined line: a TAB inside a value stays in its cell.
                grid.addItem(QString());
                // addItem appended the new row last, so its index is rows() - 1.
                const int row = grid.rows() - 1;
                for (int i = 0; i < fields; ++i)
                    grid.setTextMatrix(row, i, cells.at(i));
                grid.setRowData(row, LoadedRowData);
                rs->moveNext();
            }
            result = true;
        }
    } catch (...) {
        ErrLog(name + QStringLiteral("\r\npvSQL:") + pvSQL);
        result = false;
    }
    // Separate try blocks, so a failing close cannot skip turning redraw back on.
    try {
        if (rs)
            rs->close();
    } catch (...) {
    }
    try {
        grid.setRedraw(true);
        // Moves the current row to 1 only when the grid has that row.
        if (grid.rows() >= 2)
            grid.setRow(1);
    } catch (...) {
    }
    return result;
}
} // namespace

bool LoadFG(GridModel& grid, const QString& pvSQL, LoadedText text)
{
    return load(grid, pvSQL, true, text, QStringLiteral("LoadFG"));
}

bool FGLoad(GridModel& grid, const QString& pvSQL)
{
    return load(grid, pvSQL, false, LoadedText::AsGiven, QStringLiteral("FGLoad"));
}
