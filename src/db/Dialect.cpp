/*
 * Maps a connection to one row of a fixed dialect table and copies that row into the program's
 * global SQL settings. DialectKey derives the key from the provider, or gives POSTGRE from the
 * connection string. DialectFor looks the key up, with a fallback row when none matches. DialectOf
 * picks the SQLite row whenever the driver is SQLite, and basADODB_SetDBType writes the chosen
 * row's values into the globals.
 */
#include "db/Dialect.h"

#include "app/ErrorLog.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "platform/DbConnection.h"

#include <array>

namespace
{
const QString MsIdentity = QStringLiteral(" SELECT @@IDENTITY AS 'NewRNo' ");
const QString PgIdentity = QStringLiteral(" SELECT lastval() AS NewRNo ");

// Built once, on first call; keys are compared exactly, so each is written upper-case and at most
// seven characters long, as DialectKey yields them.
const std::array<DialectRow, 6>& table()
{
    static const std::array<DialectRow, 6> rows{{
        {QStringLiteral("SQLOLED"), QStringLiteral("MS_SQL"), QStringLiteral("getDate()"),
         QStringLiteral("'"), QStringLiteral("%"), MsIdentity},
        {QStringLiteral("MSDAORA"), QStringLiteral("ORACLE"), QStringLiteral("SYSDATE"),
         QStringLiteral("TO_DATE"), QStringLiteral("%"), MsIdentity},
        {QStringLiteral("MSDASQL"), QStringLiteral("PG_SQL"), QStringLiteral("now()"), QStringLiteral("'"),
         QStringLiteral("%"), PgIdentity},
        {QStringLiteral("MICROSO"), QStringLiteral("ACCESS"), QStringLiteral("now()"), QStringLiteral("#"),
         QStringLiteral("%"), MsIdentity},
        {QStringLiteral("POSTGRE"), QStringLiteral("PG_SQL"), QStringLiteral("now()"), QStringLiteral("'"),
         QStringLiteral("%"), PgIdentity},
        // The embedded database keeps dates as text "YYYY/MM/DD"; its clock is read as local time.
        {QStringLiteral("SQLITE"), QStringLiteral("SQLITE"),
         QStringLiteral("strftime('%Y/%m/%d %H:%M:%S','now','localtime')"), QStringLiteral("'"),
         QStringLiteral("%"), QStringLiteral(" SELECT last_insert_rowid() AS NewRNo ")},
    }};
    return rows;
}
} // namespace

QString DialectKey(const QString& provider, const QString& connectionString)
{
    // The test is > 0, not >= 0, so a string that starts with "PostgreSQL" falls through to the
    // provider key. For example, provider "MSDASQL.1" with "Driver={PostgreSQL}" gives POSTGRE,
    // while provider "SQLOLEDB.1" gives "SQLOLED".
    if (connectionString.indexOf(QLatin1String("PostgreSQL"), 0, Qt::CaseInsensitive) > 0)
        return QStringLiteral("POSTGRE");
    return provider.left(7).toUpper();
}

DialectRow DialectFor(const QString& key)
{
    for (const DialectRow& row : table())
        if (row.key == key)
            return row;
    // No row matched, an empty key included: a generic SQL_DB row with the SQL Server date
    // function and identity query.
    return {QString(),           QStringLiteral("SQL_DB"), QStringLiteral("getDate()"),
            QStringLiteral("'"), QStringLiteral("%"),      MsIdentity};
}

DialectRow DialectOf(const DbConnection& connection)
{
    if (connection.driverName() == QLatin1String("QSQLITE"))
        return DialectFor(QStringLiteral("SQLITE"));
    return DialectFor(DialectKey(connection.provider(), connection.connectionString()));
}

void basADODB_SetDBType(DbConnection* connection)
{
    try {
        // A null connection means the main one; DBConn throws before it exists, and the catch logs
        // that and leaves the globals as they were.
        DbConnection& c = connection ? *connection : DBConn();
        const DialectRow row = DialectOf(c);
        DBType = row.dbType;
        NowFunc = row.nowFunc;
        DateQuote = row.dateQuote;
        LikeChar = row.likeChar;
        IdentitySQL = row.identitySQL;
    } catch (...) {
        ErrLog(QStringLiteral("basADODB_SetDBType"));
    }
}
