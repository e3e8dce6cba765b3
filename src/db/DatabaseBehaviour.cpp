#include "db/DatabaseBehaviour.h"

#include "app/globals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/UiServices.h"

#include <memory>

DatabaseBehaviour::DatabaseBehaviour(DbConnection& connection)
    : m_connection(connection), m_dialect(DialectOf(connection))
{
    // The lock of the database this connection reached, whatever the main connection's dialect.
    if (connection.driverName() == QLatin1String("QSQLITE"))
        m_saveLock = SaveLock::SqliteWrite;
    else if (m_dialect.dbType == QLatin1String("PG_SQL"))
        m_saveLock = SaveLock::PgAdvisory;
    else if (m_dialect.dbType == QLatin1String("MS_SQL"))
        m_saveLock = SaveLock::SqlServerAppLock;
    else if (m_dialect.dbType == QLatin1String("ORACLE"))
        m_saveLock = SaveLock::OracleTable;
}

DatabaseBehaviour& DatabaseBehaviour::of(DbConnection& connection)
{
    // Kept with the connection, which forgets it when it is opened again (perhaps elsewhere).
    using Kept = std::shared_ptr<DatabaseBehaviour>;
    if (const auto* kept = std::any_cast<Kept>(&connection.learned()))
        return **kept;
    Kept behaviour(new DatabaseBehaviour(connection));
    connection.learned() = behaviour;
    return *behaviour;
}

const TextComparison& DatabaseBehaviour::texts()
{
    if (!m_texts)
        m_texts = TextComparison::probe(m_connection);
    return *m_texts;
}

bool DatabaseBehaviour::keepsDeliveryHistory()
{
    if (m_history)
        return *m_history;
    const auto answers = [this](const QString& sql) {
        try {
            m_connection.openRecordSet(sql);
            return true;
        } catch (...) {
            return false;
        }
    };
    m_history = answers(
        QStringLiteral("SELECT LogNo, StoreID, OrderDate, OrderNo, MatName, OldQty, NewQty, OldPrice, "
                       "NewPrice, UserID, SavedBy, UpdDate FROM MATORDERLOG WHERE 1 = 0"));
    // Without the table the installation keeps no history and nothing is said; a table that is
    // there with other columns is somebody's mistake the clerk's supervisor should hear of.
    if (!*m_history && answers(QStringLiteral("SELECT * FROM MATORDERLOG WHERE 1 = 0")))
        ui().messageBox(
            QStringLiteral("變更記錄資料表 MATORDERLOG 的欄位與程式不符, 存檔照常進行, 但不寫變更記錄。\r\n"
                           "請依說明書重建該資料表。"),
            QString::fromUtf16(app::Title), UiServices::Icon::Exclamation, UiServices::OkOnly);
    return *m_history;
}
