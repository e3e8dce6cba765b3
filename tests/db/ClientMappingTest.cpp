/*
 * Tests the client's text handling with no database: ConnectionString reads key=value pairs and
 * quotes and masks passwords, DbTarget maps a provider string onto a Qt SQL driver and its
 * connection fields, DbConnection::sqliteText rewrites left() for SQLite, and adotype maps
 * declared and native column types onto ADO type codes.
 */
#include "platform/AdoType.h"
#include "platform/ConnectionString.h"
#include "platform/DbConnection.h"
#include "platform/DbTarget.h"
#include "platform/Failure.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

TEST(ConnectionString, ReadsPairsWithBracesAndQuotes)
{
    // Keys match without case and with spaces around them trimmed; a braced value keeps its
    // braces, a quoted value loses its quotes and may hold a semicolon, and a missing key gives an
    // empty string.
    const ConnectionString cs(
        QStringLiteral("Provider=MSDASQL; Driver={PostgreSQL Unicode};Server=h;pwd='a;b';User ID = u "));
    EXPECT_EQ(cs.value("provider"), "MSDASQL");
    EXPECT_EQ(cs.value("DRIVER"), "{PostgreSQL Unicode}");
    EXPECT_EQ(cs.value("PWD"), "a;b");
    EXPECT_EQ(cs.value("User ID"), "u");
    EXPECT_EQ(cs.value("Database"), "");
}

TEST(ConnectionString, QuotedValuesReadBackWholeAndMaskWhole)
{
    // Each password holds a character the string's syntax treats specially, surrounding spaces or
    // non-ASCII text; quoted() must let each read back unchanged.
    const QString passwords[] = {
        ";",   "'",   "\"",   "{",    "}", "總部密碼", "a;Secret=Tail9", "p;w'd\"{x}}總",
        " x ", "'a'", "\"\"", "plain"};
    for (const QString& password : passwords) {
        const QString quoted = ConnectionString::quoted(password);
        const QString text = "Provider=PostgreSQL;Password=" + quoted + ";User ID=u";
        const ConnectionString cs(text);
        EXPECT_EQ(cs.value("Password"), password) << text.toStdString();
        EXPECT_EQ(cs.value("User ID"), "u") << text.toStdString();
        // masked replaces the whole value, quotes included, with four stars, and does so for each
        // password key in the string.
        EXPECT_EQ(ConnectionString::masked(text), "Provider=PostgreSQL;Password=****;User ID=u");
        EXPECT_EQ(ConnectionString::masked(text + ";PWD=" + quoted),
                  "Provider=PostgreSQL;Password=****;User ID=u;PWD=****");

        // Through ODBC the password travels braced; the driver's reading gives it back whole.
        const DbTarget odbc = DbTarget::from("Provider=MSDASQL;DSN=x;UID=u;PWD=" + quoted);
        // The text after ";PWD=" is the password as DbTarget handed it to ODBC; a braced value is
        // unwrapped and its doubled closing braces undone, as the ODBC driver reads it.
        const QString pwd = odbc.databaseName.mid(odbc.databaseName.indexOf(";PWD=") + 5);
        const QString read = pwd.startsWith('{') ? pwd.mid(1, pwd.size() - 2).replace("}}", "}") : pwd;
        EXPECT_EQ(read, password) << odbc.databaseName.toStdString();
    }
    // quoted() leaves a plain value bare, wraps one holding a semicolon in double quotes, uses
    // single quotes when the value has double quotes, and with both kinds doubles the inner double
    // quotes: it's "x" becomes "it's ""x""".
    EXPECT_EQ(ConnectionString::quoted("plain"), "plain");
    EXPECT_EQ(ConnectionString::quoted("a;b"), "\"a;b\"");
    EXPECT_EQ(ConnectionString::quoted("say \"hi\""), "'say \"hi\"'");
    EXPECT_EQ(ConnectionString::quoted("it's \"x\""), "\"it's \"\"x\"\"\"");
    // An unclosed quote runs to the end: all of it is masked.
    EXPECT_EQ(ConnectionString::masked("Host=h;Password=\"a;Secret=Tail9"), "Host=h;Password=****");
}

TEST(ConnectionString, MasksEveryPasswordSpelling)
{
    // Password, PWD and the Jet password key are all masked, an empty value included; a path that
    // merely contains the word password is left alone.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Provider=PostgreSQL;Host=h;User ID=u;Password=s3cret;",
         "Provider=PostgreSQL;Host=h;User ID=u;Password=****;"},
        {"Provider=SQLite;Data Source=a.db;password=", "Provider=SQLite;Data Source=a.db;password=****"},
        {"DSN=x;PWD={p;w};UID=u", "DSN=x;PWD=****;UID=u"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb;Jet OLEDB:Database Password=abc;",
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb;Jet OLEDB:Database Password=****;"},
        {"Provider=SQLite;Data Source=/tmp/passwords.db", "Provider=SQLite;Data Source=/tmp/passwords.db"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectionString::masked(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(DbTarget, MapsProvidersOntoQtDrivers)
{
    // Through psqlODBC the session starts with standard strings, whatever the server's setting.
    const QString Standard = QStringLiteral("pqopt={options=--standard_conforming_strings=on}");
    const DbTarget sqlite = DbTarget::from(QStringLiteral("Provider=SQLite;Data Source=/x/main.db"));
    EXPECT_EQ(sqlite.qtDriver, "QSQLITE");
    EXPECT_EQ(sqlite.provider, "SQLite");
    EXPECT_EQ(sqlite.databaseName, "/x/main.db");

    const DbTarget pg = DbTarget::from(
        QStringLiteral("Provider=PostgreSQL;Host=db1;Port=5433;Database=shop;User ID=hq;Password=pw;"));
    EXPECT_EQ(pg.qtDriver, "QPSQL");
    EXPECT_EQ(pg.host, "db1");
    EXPECT_EQ(pg.port, 5433);
    EXPECT_EQ(pg.databaseName, "shop");
    EXPECT_EQ(pg.user, "hq");
    EXPECT_EQ(pg.password, "pw");

    // For ODBC the fields are rebuilt into one driver string: Provider is dropped and reported as
    // MSDASQL.1, the standard-strings option and the driver's log switches, turned off, follow the
    // given keys, and User ID and Password end it as UID and PWD.
    const DbTarget odbcDriver = DbTarget::from(QStringLiteral(
        "Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=h;Port=5;Database=d;User ID=u;Password=p"));
    EXPECT_EQ(odbcDriver.qtDriver, "QODBC");
    EXPECT_EQ(odbcDriver.provider, "MSDASQL.1");
    EXPECT_EQ(odbcDriver.databaseName, "Driver={PostgreSQL Unicode};Server=h;Port=5;Database=d;" + Standard +
                                           ";CommLog=0;Debug=0;UID=u;PWD=p");

    // A bare DSN: the Qt driver itself puts "DSN=" in front.
    EXPECT_EQ(DbTarget::from(QStringLiteral("Provider=MSDASQL.1;DSN=shop;Password=p")).databaseName,
              "shop;" + Standard + ";CommLog=0;Debug=0;PWD=p");
    // Data Source serves as the DSN in the same way, and other keys such as Database are kept in
    // their place.
    EXPECT_EQ(DbTarget::from(QStringLiteral("Provider=MSDASQL.1;Data Source=shop;Database=x")).databaseName,
              "shop;Database=x;" + Standard + ";CommLog=0;Debug=0");
    // The driver's logs only where the string asks for them.
    EXPECT_EQ(DbTarget::from(QStringLiteral("Provider=MSDASQL;DSN=shop;CommLog=1")).databaseName,
              "shop;CommLog=1;" + Standard);

    // A SQL Server provider goes through ODBC with the FreeTDS driver, and "host,port" in Data
    // Source splits into SERVER and PORT.
    const DbTarget mssql = DbTarget::from(QStringLiteral(
        "Provider=SQLOLEDB.1;Data Source=hq-sql,1444;Initial Catalog=POS;User ID=sa;Password=x"));
    EXPECT_EQ(mssql.qtDriver, "QODBC");
    EXPECT_EQ(mssql.provider, "SQLOLEDB.1");
    EXPECT_TRUE(mssql.databaseName.startsWith("DRIVER={FreeTDS};SERVER=hq-sql;PORT=1444;DATABASE=POS"))
        << mssql.databaseName.toStdString();
    EXPECT_TRUE(mssql.databaseName.endsWith(";UID=sa;PWD=x")) << mssql.databaseName.toStdString();

    // The Jet provider maps onto the SQLite driver, and its data source key is read without case.
    const DbTarget jet =
        DbTarget::from(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;data source=/p/IDMSG.MDB;"));
    EXPECT_EQ(jet.qtDriver, "QSQLITE");
    EXPECT_EQ(jet.provider, "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(jet.databaseName, "/p/IDMSG.MDB");
}

TEST(DbTarget, OracleWithoutDriverAndUnknownProvidersFailClearly)
{
    // Only when the Oracle driver is missing is the failure required to name Oracle; an unknown
    // provider throws whatever drivers are present.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QOCI"))) {
        try {
            DbTarget::from(QStringLiteral("Provider=MSDAORA.1;Data Source=ORCL;User ID=u;Password=p"));
            FAIL() << "no failure";
        } catch (const Failure& f) {
            EXPECT_TRUE(f.message().contains("Oracle")) << f.message().toStdString();
        }
    }
    EXPECT_THROW(DbTarget::from(QStringLiteral("Provider=Nowhere.1;Data Source=x")), Failure);
}

TEST(DbConnection, SqliteGetsLeftAsAQuotedFunctionOutsideLiterals)
{
    // sqliteText quotes left only where it is called as a function outside string literals,
    // keeping its case; Left Join and a name merely ending in left stay as they are.
    EXPECT_EQ(DbConnection::sqliteText(QStringLiteral("select * from t where left(OrderNo,3) <> 'left(x)'")),
              "select * from t where \"left\"(OrderNo,3) <> 'left(x)'");
    EXPECT_EQ(DbConnection::sqliteText(QStringLiteral("From MATORDER o Left Join MatList m")),
              "From MATORDER o Left Join MatList m");
    EXPECT_EQ(DbConnection::sqliteText(QStringLiteral("Left (a, 1), cleft(b)")), "\"Left\" (a, 1), cleft(b)");
}

TEST(AdoType, MapsDeclaredAndNativeTypes)
{
    // SQLite declared types map by name: NVARCHAR is wide and VARCHAR narrow, DATE and datetime
    // give different date types.
    EXPECT_EQ(adotype::fromSqliteDeclared("DATE"), adotype::DBDate);
    EXPECT_EQ(adotype::fromSqliteDeclared("datetime"), adotype::DBTimeStamp);
    EXPECT_EQ(adotype::fromSqliteDeclared("NVARCHAR(40)"), adotype::VarWChar);
    EXPECT_EQ(adotype::fromSqliteDeclared("VARCHAR(10)"), adotype::VarChar);
    EXPECT_EQ(adotype::fromSqliteDeclared("NUMERIC(12,2)"), adotype::Numeric);
    EXPECT_EQ(adotype::fromSqliteDeclared("INTEGER"), adotype::Integer);
    // 1114 and 1700 are PostgreSQL's timestamp and numeric type OIDs; 93 and -9 are ODBC's
    // timestamp and wide varchar SQL types.
    EXPECT_EQ(adotype::fromPostgresOid(1114), adotype::DBTimeStamp);
    EXPECT_EQ(adotype::fromPostgresOid(1700), adotype::Numeric);
    EXPECT_EQ(adotype::fromOdbcSqlType(93), adotype::DBTimeStamp);
    EXPECT_EQ(adotype::fromOdbcSqlType(-9), adotype::VarWChar);
    // isDate takes Date but not the time-only DBTime.
    EXPECT_TRUE(adotype::isDate(adotype::Date));
    EXPECT_FALSE(adotype::isDate(adotype::DBTime));
}
