#include "mainwin/StoreListLoader.h"

#include "app/ErrorLog.h"
#include "db/Connection.h"
#include "mainwin/StoreList.h"
#include "platform/DbConnection.h"
#include "selection/StoreDirectory.h"

void frmMenu_LoadStoreList(StoreList& grid)
{
    try {
        grid.clear();
        storedirectory::read(DBConn(), {[&grid](const QString& zone) {
                                            grid.setOutline(true);
                                            grid.addHeading(zone);
                                        },
                                        [&grid](const QString& storeId, const QString& compNo, const QString& name) {
                                            grid.addStore(storeId, compNo, name);
                                        }});
    } catch (...) {
        ErrLog(QStringLiteral("frmMenu_LoadStoreList"));
    }
}
