#pragma once

#include "worksheet/WorksheetModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

/**
 * What a worksheet CSV was built from, carried in the file itself so that spreadsheet editing
 * keeps it: after the worksheet's columns, a stamp column and one base column per store.
 *
 * - The stamp column's heading reads "存檔基準 <date> <order number> <check>", e.g.
 *   "存檔基準 2026/12/01 DPX 3F2A9C1B"; its cells stay empty.
 * - The base column of store S01 is headed "S01 基準"; its cell in a material's line holds the
 *   quantity of the delivery line stored for that store and material when the worksheet was built,
 *   or nothing when none was stored.
 * - The check is eight hexadecimal digits of a SHA-1 over the date, the order number, the stores
 *   and each line's base values (numbers in their number text form, so a spreadsheet's "12.50" for
 *   12.5 does not break it). A changed base cell, or lines moved against each other, make the
 *   stamp damaged; lines moved or renamed are also refused by the worksheet's own columns.
 */
class BaseStamp
{
public:
    static QString marker() { return QStringLiteral("存檔基準"); }

    /** The headings and the cells of line \a row (1..m) the base adds; none before a build. */
    static QStringList headings(const WorksheetModel& sheet);
    static QStringList cells(const WorksheetModel& sheet, int row);

    /** A base read from a file: per material line and store, the stored line it was built from. */
    struct Base {
        bool present = false;
        QString date;
        QString orderNo;
        QVector<QVector<WorksheetModel::Origin>> origins; // [row - 1][store - 1]: stored, storedQty
    };

    /**
     * Reads the base of \a rows (header line first) for \a sheet, whose first cols() columns the
     * file's lines hold. False with \a problems naming the line and column when the stamp is there
     * but damaged or made for another date or order number; a file without it gives a base that is
     * not present.
     */
    static bool read(const WorksheetModel& sheet, const QList<QStringList>& rows, Base* base, QStringList* problems);

private:
    static QString check(const QString& date, const QString& orderNo, const QStringList& stores,
                         const QList<QStringList>& values);
};
