/*
 * Reads back the MATORDER rows that match a caller-given SQL condition as pipe-joined text, sorted
 * by store, order number and material. Qty and MatPrice go through NumVal and NumText, so numbers
 * compare as uniform text.
 */
#include "WorksheetFixture.h"

#include "app/NumberText.h"
#include "db/Connection.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

QStringList WorksheetTest::saved(const QString& where)
{
    QStringList rows;
    auto rs = DBConn().openRecordSet(QStringLiteral("select StoreID, OrderNo, MatName, Qty, MatPrice, MatNo from MATORDER where ")
                                     + where + QStringLiteral(" order by StoreID, OrderNo, MatName"));
    for (; !rs->eof(); rs->moveNext())
        rows << QStringList{rs->text(0), rs->text(1), rs->text(2), NumText(NumVal(rs->value(3))),
                            NumText(NumVal(rs->value(4))), rs->text(5)}
                    .join(QLatin1Char('|'));
    return rows;
}
