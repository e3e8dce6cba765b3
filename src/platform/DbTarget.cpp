#include "platform/DbTarget.h"

#include "platform/ConnectionString.h"
#include "platform/Failure.h"

#include <QSqlDatabase>
#include <QStringList>

namespace
{
// ADO's "Provider cannot be found. It may not be properly installed."
constexpr long ProviderNotFound = 3706;

bool startsWith(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

bool isAnyOf(const QString& key, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// An ODBC attribute: a value that the driver would cut or misread goes in braces, "}" doubled.
QString odbcPair(const QString& key, const QString& value, bool braced = false)
{
    const bool plain = braced || (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) &&
                                  !value.contains(QLatin1Char('}')) && value.trimmed() == value);
    if (plain)
        return key + QLatin1Char('=') + value;
    QString inner = value;
    inner.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return key + QStringLiteral("={") + inner + QLatin1Char('}');
}

DbTarget odbc(const ConnectionString& cs)
{
    DbTarget t;
    t.provider = QStringLiteral("MSDASQL.1");
    t.qtDriver = QStringLiteral("QODBC");
    QStringList parts;
    QString dsn;
    QString user;
    QString password;
    bool logAsked = false;
    bool libpqOptions = false;
    for (qsizetype i = 0; i < cs.pairs().size(); ++i) {
        const auto& [key, value] = cs.pairs().at(i);
        if (isAnyOf(key, {"Provider", "Persist Security Info"}))
            continue;
        if (isAnyOf(key, {"User ID", "UID", "User"}))
            user = odbcPair(QStringLiteral("UID"), value, cs.braced(i));
        else if (isAnyOf(key, {"Password", "PWD"}))
            password = odbcPair(QStringLiteral("PWD"), value, cs.braced(i));
        else if (isAnyOf(key, {"DSN", "Data Source"}))
            dsn = value;
        else
            parts << odbcPair(key, value, cs.braced(i));
        // psqlODBC's own names and short names of its two logs.
        logAsked = logAsked || isAnyOf(key, {"CommLog", "B3", "Debug", "B2"});
        libpqOptions = libpqOptions || isAnyOf(key, {"pqopt"});
    }
    // The session reads strings the standard way from its start, whatever the server's, the
    // database's or the role's setting, and the driver knows it when it escapes bound values.
    if (!libpqOptions)
        parts << QStringLiteral("pqopt={options=--standard_conforming_strings=on}");
    // The driver's package turns its communication log on for every connection, one file each
    // in the temporary folder; only a connection string that asks for a log gets one.
    if (!logAsked)
        parts << QStringLiteral("CommLog=0") << QStringLiteral("Debug=0");
    // The credentials go in the text, braced where needed: the Qt driver would append them bare.
    if (!user.isEmpty())
        parts << user;
    if (!password.isEmpty())
        parts << password;
    if (!dsn.isEmpty()) {
        // The Qt driver takes a text holding DRIVER= or SERVER= whole, and puts "DSN=" in front of
        // any other.
        const bool takenWhole =
            cs.contains(QStringLiteral("Driver")) || cs.contains(QStringLiteral("Server"));
        parts.prepend(takenWhole ? QStringLiteral("DSN=") + dsn : dsn);
    }
    t.databaseName = parts.join(QLatin1Char(';'));
    t.dataSource =
        dsn.isEmpty() ? cs.value({"Server", "Servername"}) + QLatin1Char('/') + cs.value("Database") : dsn;
    return t;
}

DbTarget sqlServer(const ConnectionString& cs)
{
    DbTarget t;
    t.provider = QStringLiteral("SQLOLEDB.1");
    t.qtDriver = QStringLiteral("QODBC");
    QString server = cs.value({"Data Source", "Server", "Address"});
    QString port = QStringLiteral("1433");
    const int comma = server.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    QStringList parts{QStringLiteral("DRIVER={FreeTDS}"),
                      odbcPair(QStringLiteral("SERVER"), server),
                      odbcPair(QStringLiteral("PORT"), port),
                      odbcPair(QStringLiteral("DATABASE"), cs.value({"Initial Catalog", "Database"})),
                      QStringLiteral("TDS_Version=7.3"),
                      QStringLiteral("ClientCharset=UTF-8")};
    if (cs.contains(QStringLiteral("User ID")) || cs.contains(QStringLiteral("UID")))
        parts << odbcPair(QStringLiteral("UID"), cs.value({"User ID", "UID"}));
    if (cs.contains(QStringLiteral("Password")) || cs.contains(QStringLiteral("PWD")))
        parts << odbcPair(QStringLiteral("PWD"), cs.value({"Password", "PWD"}));
    t.databaseName = parts.join(QLatin1Char(';'));
    t.dataSource = server;
    return t;
}
} // namespace

DbTarget DbTarget::from(const QString& connectionString)
{
    const ConnectionString cs(connectionString);
    // ADO takes the ODBC provider when none is named.
    const QString provider =
        cs.contains(QStringLiteral("Provider")) ? cs.value("Provider") : QStringLiteral("MSDASQL");
    DbTarget t;
    if (startsWith(provider, "SQLite")) {
        t.provider = QStringLiteral("SQLite");
        t.qtDriver = QStringLiteral("QSQLITE");
        t.databaseName = cs.value({"Data Source", "Database"});
        t.dataSource = t.databaseName;
        t.fileMustExist = true;
        return t;
    }
    if (startsWith(provider, "Microsoft.Jet") || startsWith(provider, "Microsoft.ACE")) {
        t.provider = provider;
        t.qtDriver = QStringLiteral("QSQLITE");
        t.databaseName = cs.value({"Data Source", "Database"});
        t.dataSource = t.databaseName;
        t.fileMustExist = true;
        return t;
    }
    if (startsWith(provider, "PostgreSQL") || startsWith(provider, "PGNP")) {
        t.provider = QStringLiteral("PostgreSQL");
        t.qtDriver = QStringLiteral("QPSQL");
        t.host = cs.value({"Host", "Server", "Data Source"});
        const QString port = cs.value("Port");
        t.port = port.isEmpty() ? -1 : port.toInt();
        t.databaseName = cs.value({"Database", "Initial Catalog", "Location"});
        t.user = cs.value({"User ID", "UID", "User"});
        t.password = cs.value({"Password", "PWD"});
        t.dataSource = t.host + QLatin1Char('/') + t.databaseName;
        return t;
    }
    if (startsWith(provider, "MSDASQL"))
        return odbc(cs);
    if (startsWith(provider, "SQLOLEDB") || startsWith(provider, "SQLNCLI"))
        return sqlServer(cs);
    if (startsWith(provider, "MSDAORA") || startsWith(provider, "OraOLEDB")) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI")))
            throw Failure(
                ProviderNotFound,
                QStringLiteral("No Oracle driver is installed: Provider=%1 cannot be opened").arg(provider));
        t.provider = QStringLiteral("MSDAORA.1");
        t.qtDriver = QStringLiteral("QOCI");
        t.databaseName = cs.value("Data Source");
        t.user = cs.value({"User ID", "UID"});
        t.password = cs.value({"Password", "PWD"});
        t.dataSource = t.databaseName;
        return t;
    }
    throw Failure(
        ProviderNotFound,
        QStringLiteral("Provider cannot be found. It may not be properly installed. (%1)").arg(provider));
}
