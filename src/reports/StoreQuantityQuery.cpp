/*
 * Builds the per-material query once for a date, shift and store list, as a head that ends at the
 * MATName comparison and a tail with the grouping, so each material needs only its quoted name
 * placed between them. run then sums the returned rows per store and over all stores.
 */
#include "reports/StoreQuantityQuery.h"

#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

StoreQuantityQuery::StoreQuantityQuery(const Selection& selection, const QString& date)
{
    // Without a date nothing can match; NULL says so on every server, where an empty text
    // would be refused as a date by some of them.
    const QString dateLiteral = date.isEmpty() ? QStringLiteral("NULL") : QuotStr(date);
    // In shift mode the order number must be 'DPX' followed by the shift ID; otherwise only the
    // plain 'DPX' orders match.
    const QString orderNo = selection.shiftMode() ? QStringLiteral(" And OrderNO = ") +
                                                        QuotStr(QStringLiteral("DPX") + selection.shiftId)
                                                  : QStringLiteral(" And OrderNO = 'DPX' ");
    QStringList stores;
    for (const QString& store : selection.stores)
        stores << QuotStr(store);
    m_head = QStringLiteral(" SELECT StoreID ,  sum(Qty) AS ORDERQTY") + QStringLiteral(" From MATORDER") +
             QStringLiteral(" WHERE OrderDate = ") + dateLiteral + QStringLiteral(" And Qty <> 0 ") +
             orderNo + QStringLiteral(" And StoreID in (") + stores.join(QLatin1Char(',')) +
             QStringLiteral(")") + QStringLiteral(" And MATName = ");
    m_tail = QStringLiteral(" Group by StoreID  ") + QStringLiteral(" Order by StoreID ");
}

QString StoreQuantityQuery::sql(const QString& matName) const
{
    return m_head + QuotStr(matName) + m_tail;
}

bool StoreQuantityQuery::run(DbConnection& connection, const QString& matName,
                             QHash<QString, double>& quantities, double& total) const
{
    // The outputs are reset first, so a material with no rows leaves them empty and zero.
    quantities.clear();
    total = 0;
    SqlText = sql(matName);
    auto rs = connection.openRecordSet(SqlText);
    if (rs->eof())
        return false;
    for (; !rs->eof(); rs->moveNext()) {
        const double qty = NumVal(rs->value(1));
        // += merges rows whose store IDs match once trimmed; rows (S01, 3) and (S02, 5) give S01
        // 3, S02 5 and a total of 8.
        quantities[rs->text(0).trimmed()] += qty;
        total += qty;
    }
    return true;
}
