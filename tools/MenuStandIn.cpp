// A stand-in for the suite's menu program: signs a user in against the menu database, leaves
// the hand-over in the per-user settings store and starts DPX703 beside itself.

#include "app/Config.h"
#include "app/ErrorLog.h"
#include "db/Dialect.h"
#include "db/Encrypt.h"
#include "db/HandOver.h"
#include "db/Literals.h"
#include "platform/ConnectionString.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/Failure.h"
#include "platform/SettingsStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <optional>

namespace
{
// Exit statuses, as the program's own: 1 refused, 2 failed.
constexpr int Refused = 1;
constexpr int Failed = 2;
constexpr int PollMs = 50;

void fail(const QString& text)
{
    std::fprintf(stderr, "IDMENU: %s\n", text.toUtf8().constData());
}

/** The stand-in's own configuration: section MENU of DAT/IDMENU.INI beside the program folder. */
QString configured(const QString& key)
{
    const QString ini = QCoreApplication::applicationDirPath() + QStringLiteral("/../DAT/IDMENU.INI");
    return ReadIniKey(ini, QStringLiteral("MENU"), key);
}
} // namespace

int main(int argc, char** argv)
{
    routeDriverNoiseToTraceLog();
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Signs a user in and starts DPX703 (menu stand-in)."));
    parser.addHelpOption();
    const QCommandLineOption user(QStringLiteral("user"), "User id.", "id");
    const QCommandLineOption password(QStringLiteral("password"), "User password (else DPX_USER_PASSWORD).",
                                      "text");
    const QCommandLineOption apid(QStringLiteral("apid"), "Application id (IDMENU.INI APID, else DPX).",
                                  "id");
    const QCommandLineOption menu(QStringLiteral("menu"),
                                  "Menu database connection string (IDMENU.INI MenuConnStr).", "connection");
    const QCommandLineOption mainDb(
        QStringLiteral("main"), "Main database connection string without password (IDMENU.INI MainConnStr).",
        "connection");
    const QCommandLineOption program(QStringLiteral("program"), "Program to start (DPX703 beside this one).",
                                     "path");
    parser.addOptions({user, password, apid, menu, mainDb, program});
    parser.addPositionalArgument(QStringLiteral("arguments"), QStringLiteral("Passed on to the program."));
    // Everything from --batch on belongs to the program, whose options this parser does not know.
    QStringList own = application.arguments();
    QStringList passedOn;
    if (const qsizetype batch = own.indexOf(QStringLiteral("--batch")); batch > 0) {
        passedOn = own.mid(batch);
        own = own.first(batch);
    }
    parser.process(own);

    const QString appId = parser.isSet(apid)
                              ? parser.value(apid)
                              : (configured("APID").isEmpty() ? QStringLiteral("DPX") : configured("APID"));
    const QString menuConn = parser.isSet(menu) ? parser.value(menu) : configured("MenuConnStr");
    const QString mainConn = parser.isSet(mainDb) ? parser.value(mainDb) : configured("MainConnStr");
    // The database password never sits in a file of the stand-in: it comes from the environment.
    const QString dbPassword = qEnvironmentVariable("DPX_DB_PASSWORD");
    const QString userId = parser.value(user);
    // A scheduled job keeps the user's password out of its command line, where others can read it.
    const QString userPassword =
        parser.isSet(password) ? parser.value(password) : qEnvironmentVariable("DPX_USER_PASSWORD");
    if (userId.isEmpty() || menuConn.isEmpty() || mainConn.isEmpty()) {
        fail(QStringLiteral(
            "need --user and the menu and main connection strings (options or DAT/IDMENU.INI)"));
        return Failed;
    }

    QString group;
    try {
        DbConnection connection;
        connection.setConnectionString(menuConn);
        connection.open();
        auto rs = connection.openRecordSet(QStringLiteral("Select * from ID_User Where UserID = ") +
                                           QuotStr(userId, DialectOf(connection).dbType));
        if (rs->eof() || rs->text(QStringLiteral("UserPWD")) != userPassword) {
            fail(QStringLiteral("使用者代號或密碼錯誤: ") + userId);
            return Refused;
        }
        group = rs->text(QStringLiteral("GrpID"));
    } catch (const Failure& f) {
        fail(QStringLiteral("主選單資料庫無法連線 (") + ConnectionString::masked(menuConn) +
             QStringLiteral("): ") + f.message());
        return Failed;
    }

    const QString target = parser.isSet(program)
                               ? parser.value(program)
                               : QCoreApplication::applicationDirPath() + QStringLiteral("/DPX703");
    QProcess child;
    std::optional<handover::Slot> slot;
    try {
        // One hand-over at a time: the next menu run writes only after this program has taken
        // the one written for it, so jobs started together never take or clear each other's.
        slot.emplace();
    } catch (const Failure& f) {
        if (f.number() == failure::PermissionDenied)
            fail(QStringLiteral("另一個程式仍未取走主選單交付的登入資料, 請稍後再試 (") + f.message() +
                 QLatin1Char(')'));
        else
            fail(QStringLiteral("主選單交付登入資料失敗: ") + f.message());
        return Failed;
    }
    try {
        handover::give({appId, menuConn, group, userId, mainConn, Encrypt(dbPassword, PasswordKey())});

        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.setInputChannelMode(QProcess::ForwardedInputChannel);
        // The program goes to its own folder before it reads the store: it gets the folder this
        // run wrote to, not a relative name it would read against another folder.
        if (!qEnvironmentVariableIsEmpty("DPX_SETTINGS_DIR")) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DPX_SETTINGS_DIR"), settings::folder());
            child.setProcessEnvironment(environment);
        }
        // A batch run reads its relative file names against the caller's folder; the program goes
        // to its own folder by itself.
        if (passedOn.isEmpty())
            child.setWorkingDirectory(QFileInfo(target).absolutePath());
        child.start(target, parser.positionalArguments() + passedOn);
        if (!child.waitForStarted(-1)) {
            handover::take();
            fail(QStringLiteral("cannot start ") + target + QStringLiteral(": ") + child.errorString());
            return Failed;
        }
        while (handover::pending() && !child.waitForFinished(PollMs)) {
        }
        // A program that ended without taking its hand-over must not leave it to the next start.
        if (child.state() == QProcess::NotRunning && handover::pending())
            handover::take();
    } catch (const Failure& f) {
        fail(QStringLiteral("主選單交付登入資料失敗: ") + f.message());
        if (child.state() == QProcess::NotRunning)
            return Failed;
    }
    // Taken or spent: the next sign-in may write its own while this program runs on.
    slot.reset();
    child.waitForFinished(-1);
    // A program that crashed failed, whatever it had said before.
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : Failed;
}
