#include "selection/StoreDirectory.h"

#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

#include <QStringList>

namespace
{
void readStores(DbConnection& connection, const QString& sql, const storedirectory::Sink& sink)
{
    const auto rs = connection.openRecordSet(sql);
    for (; !rs->eof(); rs->moveNext())
        sink.store(rs->shownText(0), rs->shownText(1), rs->shownText(2));
}
} // namespace

void storedirectory::read(DbConnection& connection, const Sink& sink)
{
    int countArea = 0;
    {
        const auto rs = connection.openRecordSet(
            QStringLiteral("select count(distinct zoneno ) as countArea from store ") +
            QStringLiteral(" where zoneno <> 'XXX' "));
        if (!rs->eof())
            countArea = static_cast<int>(rs->text(QStringLiteral("CountArea")).trimmed().toDouble());
    }
    if (countArea <= 1) {
        readStores(connection,
                   QStringLiteral("Select StoreID , CompNo, StoreName from Store ") +
                       QStringLiteral(" where zoneno <> 'XXX' ") +
                       QStringLiteral(" Order by zoneno , ListNo , storeid"),
                   sink);
        return;
    }
    QStringList zones;
    {
        const auto rs = connection.openRecordSet(QStringLiteral("select distinct zoneno from store ") +
                                                 QStringLiteral(" where zoneno <> 'XXX' ") +
                                                 QStringLiteral(" order by zoneno "));
        for (; !rs->eof(); rs->moveNext())
            zones << rs->text(0);
    }
    for (const QString& zone : zones) {
        if (sink.zone)
            sink.zone(zone);
        readStores(connection,
                   QStringLiteral("Select StoreID , CompNo, StoreName from Store ") +
                       QStringLiteral(" Where zoneno = ") + QuotStr(zone) +
                       QStringLiteral(" Order by  ListNo , storeid"),
                   sink);
    }
}
