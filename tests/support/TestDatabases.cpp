/*
 * Provides a throw-away main database for each backend. SQLite uses an empty file in a temporary
 * folder, while PostgreSQL and ODBC use a freshly created database on the server named by the
 * DPX_PG_* variables, which is dropped again in the destructor. Values become SQL literals for
 * plain INSERT statements run over one lazily opened connection. The fixtures fill the main and
 * menu schemas, and openDBConn installs a connection as the program's DBConn.
 */
#include "support/TestDatabases.h"

#include "app/NumberText.h"
#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/SchemaFiles.h"
#include "platform/DbConnection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

namespace
{
QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

// A password is not required; an empty DPX_PG_PASSWORD passes through as an empty Password field.
bool serverConfigured()
{
    return !env("DPX_PG_HOST").isEmpty() && !env("DPX_PG_PORT").isEmpty() && !env("DPX_PG_USER").isEmpty();
}

QString odbcDriver()
{
    const QString driver = env("DPX_ODBC_DRIVER");
    return driver.isEmpty() ? QStringLiteral("PostgreSQL Unicode") : driver;
}

QString adminDatabase()
{
    const QString db = env("DPX_PG_DATABASE");
    return db.isEmpty() ? QStringLiteral("postgres") : db;
}

// Doubles each single quote, so "O'Brien" becomes 'O''Brien'.
QString quoted(const QString& text)
{
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}
} // namespace

std::vector<Backend> testdb::allBackends()
{
    return {Backend::SQLite, Backend::PostgreSQL, Backend::Odbc};
}

QString testdb::name(Backend backend)
{
    switch (backend) {
    case Backend::SQLite:
        return QStringLiteral("SQLite");
    case Backend::PostgreSQL:
        return QStringLiteral("PostgreSQL");
    case Backend::Odbc:
        return QStringLiteral("ODBC");
    }
    // Reached only for a value outside the three enumerators.
    return QString();
}

// PostgreSQL and ODBC reach the same server, so both depend on the same three variables; SQLite
// always runs.
QString testdb::unavailableReason(Backend backend)
{
    if (backend == Backend::SQLite)
        return QString();
    if (!serverConfigured())
        return QStringLiteral("DPX_PG_HOST, DPX_PG_PORT and DPX_PG_USER are not set: no PostgreSQL server");
    return QString();
}

bool testdb::required()
{
    // Only the exact text "1" counts.
    return env("DPX_REQUIRE_PG") == QLatin1String("1");
}

std::string testdb::paramName(const ::testing::TestParamInfo<Backend>& info)
{
    // gtest appends this to each parameterised test's name, for example "/SQLite".
    return name(info.param).toStdString();
}

QString testdb::literal(const QVariant& value)
{
    // An invalid or null variant becomes unquoted NULL.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        // The five number types are written through NumText without quotes. Dates and times are
        // quoted in slash form, and every other type is quoted as its text.
        return NumText(value.toDouble());
    case QMetaType::QDate:
        return quoted(value.toDate().toString(QStringLiteral("yyyy/MM/dd")));
    case QMetaType::QDateTime:
        return quoted(value.toDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
    default:
        return quoted(value.toString());
    }
}

void testdb::writeCatalogue(const QString& path, bool withTexts)
{
    {
        // Creates or empties the file and closes it at the end of the block, before SQLite opens
        // it.
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    DbConnection connection;
    connection.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + path);
    connection.open();
    schema::apply(connection, QStringLiteral("catalogue"));
    if (withTexts)
        schema::fillCatalogue(connection);
}

TestDatabase::TestDatabase(Backend backend) : m_backend(backend)
{
    if (backend == Backend::SQLite) {
        // The empty file is removed together with m_dir, and m_database stays empty, so the
        // destructor drops nothing.
        m_file = m_dir.path() + QStringLiteral("/main.db");
        QFile file(m_file);
        file.open(QIODevice::WriteOnly);
        return;
    }
    m_password = env("DPX_PG_PASSWORD");
    // Combines the process id, a counter within the process and a random base-36 part, for example
    // "dpxt_4242_1_k3x9a", so that parallel test processes and successive fixtures never ask for
    // the same name.
    static int counter = 0;
    m_database = QStringLiteral("dpxt_%1_%2_%3")
                     .arg(QCoreApplication::applicationPid())
                     .arg(++counter)
                     .arg(QRandomGenerator::global()->bounded(1u << 30), 0, 36);
    DbConnection admin;
    admin.setConnectionString(serverConnectionString(adminDatabase(), false));
    admin.open();
    // Cloning template0 allows the UTF8 encoding whatever the default template's encoding is.
    admin.execute(QStringLiteral("CREATE DATABASE ") + m_database +
                  QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0"));
}

TestDatabase::~TestDatabase()
{
    // The global DBConn is reset only if openDBConn installed it, and the own connection is
    // released next, so no session of this object stays on the database being dropped.
    if (m_ownsDBConn)
        DBConnHolder().reset();
    m_connection.reset();
    if (m_database.isEmpty())
        return;
    try {
        DbConnection admin;
        admin.setConnectionString(serverConnectionString(adminDatabase(), false));
        admin.open();
        // WITH (FORCE) ends any sessions still connected, so that the drop does not fail on them.
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_database +
                      QStringLiteral(" WITH (FORCE)"));
    } catch (...) {
        // A database left behind only costs space on the throw-away server.
    }
}

QString TestDatabase::serverConnectionString(const QString& database, bool odbc) const
{
    if (odbc)
        return QStringLiteral(
                   "Provider=MSDASQL;Driver={%1};Server=%2;Port=%3;Database=%4;User ID=%5;Password=%6")
            .arg(odbcDriver(), env("DPX_PG_HOST"), env("DPX_PG_PORT"), database, env("DPX_PG_USER"),
                 env("DPX_PG_PASSWORD"));
    // Both forms take the password from the environment each time instead of from m_password.
    return QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4;Password=%5")
        .arg(env("DPX_PG_HOST"), env("DPX_PG_PORT"), database, env("DPX_PG_USER"), env("DPX_PG_PASSWORD"));
}

QString TestDatabase::connectionString() const
{
    if (m_backend == Backend::SQLite)
        return QStringLiteral("Provider=SQLite;Data Source=") + m_file;
    return serverConnectionString(m_database, m_backend == Backend::Odbc);
}

QString TestDatabase::connectionStringWithoutPassword() const
{
    QString text = connectionString();
    // The password is the last field in both server forms, so cutting at ";Password=" loses
    // nothing else. The SQLite form has none and is returned unchanged.
    const int at = text.indexOf(QLatin1String(";Password="));
    return at < 0 ? text : text.left(at);
}

// Each call opens a new connection that the caller owns.
std::unique_ptr<DbConnection> TestDatabase::connect() const
{
    auto connection = std::make_unique<DbConnection>();
    connection->setConnectionString(connectionString());
    connection->open();
    return connection;
}

void TestDatabase::applySchema(const QString& database)
{
    auto connection = connect();
    schema::apply(*connection, database);
    // The catalogue schema is also filled with its texts, as writeCatalogue does when asked.
    if (database == QLatin1String("catalogue"))
        schema::fillCatalogue(*connection);
}

void TestDatabase::openDBConn()
{
    // Replaces the program's global connection and marks it as this object's, so that the
    // destructor resets it. The database type is set only after the new connection is in place.
    DBConnHolder() = connect();
    m_ownsDBConn = true;
    basADODB_SetDBType();
}

void TestDatabase::exec(const QString& sql)
{
    // One connection is opened on first use and reused by every later exec and insert.
    if (!m_connection)
        m_connection = connect();
    m_connection->execute(sql);
}

void TestDatabase::insert(const QString& table, const QList<QPair<QString, QVariant>>& values)
{
    QStringList columns;
    QStringList literals;
    for (const auto& [column, value] : values) {
        columns << column;
        literals << testdb::literal(value);
    }
    // Column names go in unquoted, and values go in through literal(). For example, {{"shiftid",
    // "1"}, {"shiftname", "早班"}} gives INSERT INTO shift (shiftid, shiftname) VALUES ('1', '早班').
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(table, columns.join(QStringLiteral(", ")), literals.join(QStringLiteral(", "))));
}

void TestDatabase::fillSmallMain()
{
    applySchema(QStringLiteral("main"));
    // Four stores: S01 and S02 in zone A1 with list numbers 1 and 2, S03 in A2, and S04 in the
    // zone "XXX". ListNo goes in as an integer, unquoted.
    const QList<QStringList> stores{{"S01", "C01", "台北門市", "A1", "1"},
                                    {"S02", "C02", "板橋門市", "A1", "2"},
                                    {"S03", "C03", "台中門市", "A2", "1"},
                                    {"S04", "C04", "測試門市", "XXX", "1"}};
    for (const QStringList& s : stores)
        insert(QStringLiteral("Store"), {{"StoreID", s[0]},
                                         {"CompNo", s[1]},
                                         {"StoreName", s[2]},
                                         {"ZoneNo", s[3]},
                                         {"ListNo", s[4].toInt()}});
    // M003 has a null Remark, which is written as NULL. Prices mix integers and fractions, and the
    // remarks are texts that look like numbers, so they are quoted.
    const QList<QVariantList> materials{{"M001", "鮮奶", "A", "瓶", 45.5, "20"},
                                        {"M002", "吐司", "A", "條", 32, "10"},
                                        {"M003", "雞蛋", "B", "盒", 60, QVariant()},
                                        {"M004", "奶油", "B", "塊", 85.25, "5"}};
    for (const QVariantList& m : materials)
        insert(QStringLiteral("MatList"), {{"MatNo", m[0]},
                                           {"MatName", m[1]},
                                           {"MatType", m[2]},
                                           {"MatUnit", m[3]},
                                           {"MatPrice", m[4]},
                                           {"Remark", m[5]}});
    insert(QStringLiteral("shift"), {{"shiftid", "1"}, {"shiftname", "早班"}});
    insert(QStringLiteral("shift"), {{"shiftid", "2"}, {"shiftname", "晚班"}});
    insert(QStringLiteral("xxPARAM"), {{"ParamID", "LogoFile"}, {"ParamValue", "logo.bmp"}});
    insert(QStringLiteral("xxPARAM"), {{"ParamID", "ShiftMatRpt"}, {"ParamValue", "N"}});
}

void TestDatabase::fillMenu(const QString& user, const QString& group, const QString& apid,
                            const QString& progId, const QString& rFlag, const QString& aFlag,
                            const QString& qFlag, const QString& uFlag, const QString& dFlag,
                            const QString& pFlag)
{
    // The menu schema is applied on each call, so every call sets up a fresh database with one
    // user, whose password is "pw", and one right row for that user's group.
    applySchema(QStringLiteral("menu"));
    insert(QStringLiteral("ID_User"),
           {{"UserID", user}, {"UserName", user}, {"UserPWD", QStringLiteral("pw")}, {"GrpID", group}});
    insert(QStringLiteral("ID_Right"), {{"GrpID", group},
                                        {"APID", apid},
                                        {"ProgID", progId},
                                        {"RFlag", rFlag},
                                        {"AFlag", aFlag},
                                        {"QFlag", qFlag},
                                        {"UFlag", uFlag},
                                        {"DFlag", dFlag},
                                        {"PFlag", pFlag}});
}
