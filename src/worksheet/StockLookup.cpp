/*
 * Reads one material's stock figures with two queries on DBConn: the safety stock from the first
 * matlist row of the name, then the newest count of store DPX from matrpt.
 */
#include "worksheet/StockLookup.h"

#include "app/NumberText.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/Failure.h"

StockFigures LookupStock(const QString& matName)
{
    StockFigures figures;
    {
        auto rs = DBConn().openRecordSet(QStringLiteral("select remark from matlist ")
                                         + QStringLiteral(" where matname = ") + QuotStr(matName));
        if (!rs->eof())
            figures.safetyStock = NumVal(rs->value(0));
    }
    auto rs = DBConn().openRecordSet(QStringLiteral("select SCDate ,SCQty from matrpt ")
                                     + QStringLiteral(" where storeid = 'DPX' ") + QStringLiteral("   and matname = ")
                                     + QuotStr(matName) + QStringLiteral(" order by SCDate Desc "));
    if (!rs->eof()) {
        // Rows come newest date first, so the first row holds the latest count; a null date leaves
        // countDate invalid, while an unreadable one throws.
        figures.lastCount = NumVal(rs->value(1));
        if (!rs->isNull(0) && !ReadDate(rs->value(0), figures.countDate))
            throw Failure(failure::TypeMismatch, failure::standardText(failure::TypeMismatch));
    }
    return figures;
}
