#include "mainwin/StoreListLoader.h"

#include "app/ErrorLog.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "mainwin/StoreList.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

namespace
{
void addStores(StoreList& grid, const QString& sql)
{
    const auto rs = DBConn().openRecordSet(sql);
    for (; !rs->eof(); rs->moveNext())
        grid.addStore(rs->shownText(0), rs->shownText(1), rs->shownText(2));
}
} // namespace

void frmMenu_LoadStoreList(StoreList& grid)
{
    try {
        grid.clear();

        int countArea = 0;
        {
            const auto rs = DBConn().openRecordSet(
                QStringLiteral("select count(distinct zoneno ) as countArea from store ") +
                QStringLiteral(" where zoneno <> 'XXX' "));
            if (!rs->eof())
                countArea = static_cast<int>(rs->text(QStringLiteral("CountArea")).trimmed().toDouble());
        }

        if (countArea > 1) {
            grid.setOutline(true);
            QStringList zones;
            {
                const auto rs = DBConn().openRecordSet(QStringLiteral("select distinct zoneno from store ") +
                                                       QStringLiteral(" where zoneno <> 'XXX' ") +
                                                       QStringLiteral(" order by zoneno "));
                for (; !rs->eof(); rs->moveNext())
                    zones << rs->text(0);
            }
            for (const QString& zone : zones) {
                grid.addHeading(zone);
                addStores(grid, QStringLiteral("Select StoreID , CompNo, StoreName from Store ") +
                                    QStringLiteral(" Where zoneno = ") + QuotStr(zone) +
                                    QStringLiteral(" Order by  ListNo , storeid"));
            }
        } else {
            addStores(grid, QStringLiteral("Select StoreID , CompNo, StoreName from Store ") +
                                QStringLiteral(" where zoneno <> 'XXX' ") +
                                QStringLiteral(" Order by zoneno , ListNo , storeid"));
        }
    } catch (...) {
        ErrLog(QStringLiteral("frmMenu_LoadStoreList"));
    }
}
