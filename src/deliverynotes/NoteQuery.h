#pragma once

#include "app/Selection.h"

#include <QString>
#include <QStringList>

/**
 * The SQL of the delivery notes, assembled as the notes have always sent it. The delivery orders
 * of a note are the MATORDER rows of one date, store and order number ("DPX", or "DPX" and the
 * shift code in shift mode), optionally restricted to (or, with chkNotPrintMatType, kept out of)
 * the chosen material types. Every value enters through QuotStr.
 */
class NoteQuery
{
public:
    /** The order number of the head-office delivery orders: "DPX", plus the shift in shift mode. */
    static QString orderNo(const Selection& selection);

    /**
     * The material types ready for an SQL in-list: \a matTypes unchanged. Throws Failure when it
     * is not a comma-separated list of quoted literals, so nothing else can reach the SQL.
     */
    static QString typeList(const QString& matTypes);
    /** The types as the note headings show them: every single quote removed. */
    static QString typeHeading(const QString& matTypes);

    /** Date, order number, store and type conditions of the delivery-order query. */
    static QString conditions(const Selection& selection, const QString& date, const QString& matTypes,
                              const QString& store);

    /** The A4 note's rows, ordered by material number (zero quantities only with chkPrintQty0). */
    static QString a4Rows(const Selection& selection, const QString& date, const QString& matTypes,
                          const QString& store);
    /** CountItem: the rows of an M1 or HQM note (only the negative ones when \a returns). */
    static QString noteRowCount(const Selection& selection, const QString& date, const QString& matTypes,
                                const QString& store, bool returns);
    /** The rows of an M1 or HQM note: MatName, the order's matno, Qty, the master's matno, ... */
    static QString m1Rows(const Selection& selection, const QString& date, const QString& matTypes,
                          const QString& store, bool returns);

    /** CountItem: the materials of the Letter note's list. */
    static QString letterCount(const Selection& selection, const QString& matTypes);
    /** The Letter note's materials in material-number order. */
    static QString letterMaterials(const Selection& selection, const QString& matTypes);
    /** The delivered quantity of one material for one store, as the Letter note asks it row by row. */
    static QString letterQty(const Selection& selection, const QString& date, const QString& matName,
                             const QString& store);
    /**
     * The per-row quantity queries of \a matNames joined by UNION ALL, each selecting its tag
     * (\a firstTag, \a firstTag + 1, ...) before the qty: k and qty.
     */
    static QString letterQtyBatch(const Selection& selection, const QString& date,
                                  const QStringList& matNames, int firstTag, const QString& store);
    /**
     * Every delivered quantity of one store joined to the material master on equal names, the
     * server comparing them: the master's MatName, Qty, the order's MatName and RNo. Unordered:
     * sorting by RNo would turn SQLite from the store's index to the whole day's rows.
     */
    static QString letterQtyJoined(const Selection& selection, const QString& date, const QString& store);
    /** Every delivered quantity of one store at once: MatName, Qty and RNo, unordered as above. */
    static QString letterQtyOfStore(const Selection& selection, const QString& date, const QString& store);

private:
    /** " And \a column = 'DPX' ", or the shift's order number in shift mode. */
    static QString orderNoCondition(const Selection& selection, const QString& column);
    /** What follows "select" in the per-row quantity query: " qty from matorder ... ". */
    static QString letterQtyBody(const Selection& selection, const QString& date, const QString& matName,
                                 const QString& store);
    static QString typeCondition(const Selection& selection, const QString& matTypes, const QString& column);
};
