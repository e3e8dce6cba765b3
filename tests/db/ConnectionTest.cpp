/*
 * Tests how a program opens the main database from a hand-over in the settings store:
 * basADODB_InitGCNT reads the connection string and the password encrypted with PasswordKey()
 * under the program id, adds the password when the string has none, connects, and on failure
 * retries, writes an error record, shows a box and sets its flag to end the program. HooksGuard
 * lets a test fake the network check and the network-down dialog and then restores them.
 */
#include "BackendFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "app/globals.h"
#include "db/Connection.h"
#include "db/Encrypt.h"
#include "db/HandOver.h"
#include "platform/ConnectionString.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/SettingsStore.h"

namespace
{
// Writes a hand-over: the program id under the system section, then the connection string and the
// encrypted password, both keyed by that id.
void handOver(const QString& connStr, const QString& password)
{
    settings::save(handover::SysApp, handover::IdSection, handover::ApIdKey, QStringLiteral("DPX"));
    settings::save(handover::KitApp, handover::ConnSection, QStringLiteral("DPX"), connStr);
    settings::save(handover::KitApp, handover::PasswordSection, QStringLiteral("DPX"),
                   Encrypt(password, PasswordKey()));
}

/** Restores the system's hooks after a test replaced them. */
struct HooksGuard {
    // The hooks are copied when the guard is built, so it must be declared before a test changes
    // them; the destructor puts them back even when an assertion ends the test early.
    ConnectionHooks saved = connectionHooks();
    ~HooksGuard() { connectionHooks() = saved; }
};

// Port 1 on the loopback address, so the connection is refused; the string names no password, so
// one is added from the hand-over.
const QString Refusing = QStringLiteral("Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=shop;User ID=hq");
} // namespace

TEST(Connection, EmptyConnectionStringEndsTheProgramWithItsMessage)
{
    DbTestEnvironment env;
    handOver(QString(), QStringLiteral("pw"));
    // ends is an output: the call sets it to tell the program to stop.
    bool ends = false;
    EXPECT_FALSE(basADODB_InitGCNT(&ends));
    EXPECT_TRUE(ends);
    ASSERT_EQ(env.ui().boxes.size(), 1);
    EXPECT_EQ(env.ui().boxes[0].text, "未設定連線字串!\r\n請系統管理人員檢查主選單系統設定");
    EXPECT_EQ(env.ui().boxes[0].icon, UiServices::Icon::Critical);
    // An empty string is shown in a critical box and writes no error record.
    EXPECT_EQ(env.errorRecords(), 0);
}

TEST(Connection, RefusingServerRetriesThreeTimesAndNeverShowsThePassword)
{
    DbTestEnvironment env;
    HooksGuard guard;
    connectionHooks().networkAlive = [] { return true; };
    handOver(Refusing, QStringLiteral("s3cret"));
    bool ends = false;
    EXPECT_FALSE(basADODB_InitGCNT(&ends));
    EXPECT_TRUE(ends);
    // The global ConnStr holds the password in clear as ";Password=...;", while everything logged
    // or shown masks it.
    EXPECT_EQ(ConnStr, Refusing + ";Password=s3cret;");
    const QString trace = env.traceLog();
    // Three attempts, each traced with its count from 1 to 3, then one error record and one box.
    EXPECT_EQ(trace.count("=> Retry count = "), 3);
    EXPECT_TRUE(trace.contains("=> Retry count = 1\r\n") && trace.contains("=> Retry count = 3\r\n"));
    EXPECT_EQ(env.errorRecords(), 1);
    EXPECT_TRUE(env.errorLog().contains("處理程序: (ConnectADO:" + Refusing + ";Password=****;)"));
    EXPECT_TRUE(env.errorLog().contains("無法連線到資料庫: QPSQL: Unable to connect"))
        << env.errorLog().toStdString();
    ASSERT_EQ(env.ui().boxes.size(), 1);
    EXPECT_EQ(env.ui().boxes[0].text, "連線失敗!\r\n" + Refusing + ";Password=****;\r\n");
    EXPECT_FALSE(env.errorLog().contains("s3cret"));
    EXPECT_FALSE(trace.contains("s3cret"));
}

TEST(Connection, WithoutNetworkTheConfirmationDialogTellsIt)
{
    DbTestEnvironment env;
    HooksGuard guard;
    QStringList shown;
    // With the network reported down, the failure goes to the network-down dialog alone and no
    // message box is shown.
    connectionHooks().networkAlive = [] { return false; };
    connectionHooks().showNetworkDown = [&shown](const QString& text) { shown << text; };
    handOver(Refusing, QStringLiteral("pw"));
    bool ends = false;
    EXPECT_FALSE(basADODB_InitGCNT(&ends));
    EXPECT_TRUE(ends);
    EXPECT_EQ(shown, QStringList{"連線失敗!\r\n[原因]網路已斷線, 請檢查集線器/路由器!!"});
    EXPECT_TRUE(env.ui().boxes.isEmpty());
}

TEST(Connection, PasswordIsAppendedOnlyWhenTheStringHasNone)
{
    DbTestEnvironment env;
    TestDatabase db(Backend::SQLite);
    db.applySchema("main");
    // A Jet string with no password and an empty hand-over password gets the Jet password key
    // appended with an empty value.
    const QString jet = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + db.file();
    handOver(jet, QString());
    EXPECT_TRUE(basADODB_InitGCNT());
    EXPECT_EQ(ConnStr, jet + ";Jet OLEDB:Database Password=;");
    // The Jet provider's file opens as SQLite here: the dialect is the one SQLite reads.
    EXPECT_EQ(DBType, "SQLITE");
    EXPECT_EQ(DBConn().openRecordSet("SELECT count(*) FROM MATORDER WHERE FileDate < " + NowFunc)->text(0),
              "0");

    // A string that already names a password, in any case, is used as given and the hand-over's
    // password is not added.
    const QString withPassword = db.connectionString() + ";PASSWORD=given";
    handOver(withPassword, QStringLiteral("other"));
    EXPECT_TRUE(basADODB_InitGCNT());
    EXPECT_EQ(ConnStr, withPassword);
    EXPECT_EQ(DBType, "SQLITE");
    EXPECT_EQ(DBConn().dataSource(), db.file());
    // Drops the shared connection so it does not outlive this test's database.
    DBConnHolder().reset();
}

using HandOverTest = BackendTest;
INSTANTIATE_TEST_SUITE_P(Backends, HandOverTest, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

TEST_P(HandOverTest, OpensTheMainDatabaseWithTheUnscrambledPassword)
{
    // Drops the fixture's connection so basADODB_InitGCNT must open its own from the hand-over.
    DBConnHolder().reset();
    handOver(db->connectionStringWithoutPassword(), db->password());
    // Starts true so the test sees the call clear it on success.
    bool ends = true;
    ASSERT_TRUE(basADODB_InitGCNT(&ends));
    EXPECT_FALSE(ends);
    EXPECT_EQ(DBPwd, db->password());
    EXPECT_EQ(DBType, serverBackend() ? "PG_SQL" : "SQLITE");
    // ODBC reports its provider as MSDASQL.1, the name DbTarget maps it to.
    EXPECT_EQ(DBConn().provider(), GetParam() == Backend::Odbc     ? "MSDASQL.1"
                                   : GetParam() == Backend::SQLite ? "SQLite"
                                                                   : "PostgreSQL");
    EXPECT_TRUE(env->ui().boxes.isEmpty());
}

TEST_P(HandOverTest, WrongPasswordIsRefused)
{
    if (!serverBackend())
        GTEST_SKIP() << "the embedded database has no password";
    HooksGuard guard;
    connectionHooks().networkAlive = [] { return true; };
    // Only server backends check a password; neither the error record nor the box may echo the
    // wrong one.
    handOver(db->connectionStringWithoutPassword(), QStringLiteral("wrong-password"));
    bool ends = false;
    EXPECT_FALSE(basADODB_InitGCNT(&ends));
    EXPECT_TRUE(ends);
    EXPECT_EQ(env->errorRecords(), 1);
    EXPECT_FALSE(env->errorLog().contains("wrong-password"));
    ASSERT_EQ(env->ui().boxes.size(), 1);
    EXPECT_FALSE(env->ui().boxes[0].text.contains("wrong-password"));
}

TEST_P(HandOverTest, PasswordsWithQuotesSemicolonsBracesAndBig5OpenTheDatabaseAndStayMasked)
{
    if (!serverBackend())
        GTEST_SKIP() << "the embedded database has no password";
    HooksGuard guard;
    connectionHooks().networkAlive = [] { return true; };
    // A login role named after the process id, so runs at once do not share it; DropRole drops it
    // at scope exit, after the shared connection that may be signed in as it, even when an
    // assertion fails.
    const QString role = QStringLiteral("dpx_pw_%1").arg(QCoreApplication::applicationPid());
    const QString database = DBConn().openRecordSet("SELECT current_database()")->text(0);
    db->exec("CREATE ROLE " + role + " LOGIN");
    struct DropRole {
        TestDatabase& db;
        QString role;
        ~DropRole()
        {
            DBConnHolder().reset();
            try {
                db.exec("DROP ROLE IF EXISTS " + role);
            } catch (...) {
            }
        }
    } dropRole{*db, role};
    const QString withoutPassword = db->connectionStringWithoutPassword().replace(
        "User ID=" + qEnvironmentVariable("DPX_PG_USER"), "User ID=" + role);
    const QString passwords[] = {";",  "'", "\"", "{", "}", "總部密碼", "a;Secret=Tail9", "p;w'd\"{x}}總 ",
                                 " x "};
    for (const QString& password : passwords) {
        // The password is set with its single quotes doubled for the SQL literal, then handed over
        // and used to sign in as the role.
        db->exec("ALTER ROLE " + role + " PASSWORD '" + QString(password).replace("'", "''") + "'");
        handOver(withoutPassword, password);
        ASSERT_TRUE(basADODB_InitGCNT()) << password.toStdString() << "\n" << env->errorLog().toStdString();
        EXPECT_EQ(DBPwd, password);
        EXPECT_EQ(ConnectionString(ConnStr).value("Password"), password);
        EXPECT_EQ(ConnectionString::masked(ConnStr), withoutPassword + ";Password=****;");
        EXPECT_EQ(DBConn().openRecordSet("SELECT current_user")->text(0), role);
        DBConnHolder().reset();
        // Passwords of eight characters or more are also tried against a missing database to see
        // the failure text masked; "a;Secret=Tail9" must leave no part of itself, Tail9 included.
        if (password.size() < 8)
            continue;

        // A database that is not there: the error record and the box show the string masked.
        handOver(QString(withoutPassword).replace("Database=" + database, "Database=none_" + database),
                 password);
        EXPECT_FALSE(basADODB_InitGCNT());
        const QString told = env->errorLog() + env->ui().boxes.last().text;
        EXPECT_TRUE(told.contains(";Password=****;")) << told.toStdString();
        EXPECT_FALSE(told.contains("Password=" + ConnectionString::quoted(password)))
            << password.toStdString();
        // Trimmed, so a password's trailing space cannot keep its text from being found.
        EXPECT_FALSE(told.contains(password.trimmed())) << password.toStdString();
        EXPECT_FALSE(told.contains("Tail9"));
    }
}

TEST_P(HandOverTest, TheOdbcDriverKeepsNoLogOfItsOwn)
{
    if (GetParam() != Backend::Odbc)
        GTEST_SKIP() << "a log of the ODBC driver";
    // The driver names its logs after the process: psqlodbc_<user><pid>.log, mylog_<user><pid>.log.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // Lists the driver's log files in the temp folder whose names end with this process's id.
    const auto logs = [&pid] {
        QStringList found;
        for (const QString& name :
             QDir(QDir::tempPath()).entryList({"psqlodbc_*.log", "mylog_*.log"}, QDir::Files))
            if (name.endsWith(pid + ".log"))
                found << name;
        return found;
    };
    // Not one since the process began, the fixture's own connections included: a log the driver
    // opened once stays open and goes on being written even when its file is removed.
    db->connect()->openRecordSet("SELECT 1")->text(0);
    // One more ODBC connection has just been opened, so a log would exist by now if the driver
    // made one.
    EXPECT_TRUE(logs().isEmpty()) << logs().join(' ').toStdString();
}
