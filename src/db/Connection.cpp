/*
 * Opens the program's one database connection from the settings the menu program leaves.
 * basADODB_InitGCNT reads the application id, connection string and scrambled password, adds the
 * password when the string lacks one, and hands it to ConnectADO, which fills the holder that
 * DBConn reads. On success it sets the database type and probes text behaviour. On failure it
 * explains in a box and sets programEnds. APID, ConnStr and DBPwd stay set afterwards as shared
 * globals.
 */
#include "db/Connection.h"

#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "app/globals.h"
#include "db/DatabaseBehaviour.h"
#include "db/Dialect.h"
#include "db/Encrypt.h"
#include "db/HandOver.h"
#include "db/NetworkPresence.h"
#include "platform/ConnectionString.h"
#include "platform/DbConnection.h"
#include "platform/Failure.h"
#include "platform/SettingsStore.h"
#include "platform/UiServices.h"

#include <QCoreApplication>

QString APID;
QString ConnStr;
QString DBPwd;

namespace
{
// One attempt waits at most 9 s; with 3 retries and 1 s between them, a server that never answers
// costs about 4 × 9 + 3 = 39 s.
constexpr int AttemptTimeoutSeconds = 9;
constexpr int Retries = 3;
const QString CrLf = QStringLiteral("\r\n");
} // namespace

std::unique_ptr<DbConnection>& DBConnHolder()
{
    // Empty until ConnectADO fills it.
    static std::unique_ptr<DbConnection> connection;
    // The Qt driver must be released while the application object still lives, not among the
    // static destructors after it.
    static const bool releasedWithTheApplication = [] {
        // Registered only once, because the static initializer runs on the first call alone.
        qAddPostRoutine([] { DBConnHolder().reset(); });
        return true;
    }();
    Q_UNUSED(releasedWithTheApplication);
    return connection;
}

DbConnection& DBConn()
{
    auto& holder = DBConnHolder();
    // Nothing has been connected yet, or the application already released the connection.
    if (!holder)
        throw Failure(failure::ObjectRequired, failure::standardText(failure::ObjectRequired));
    return *holder;
}

ConnectionHooks& connectionHooks()
{
    static ConnectionHooks hooks{IsNetworkAlive, [](const QString& text) {
                                     ui().messageBox(text, QString(), UiServices::Icon::None,
                                                     UiServices::OkOnly);
                                 }};
    return hooks;
}

bool ConnectADO(const QString& connStr, std::unique_ptr<DbConnection>& connection, int commandTimeout)
{
    int retry = 0;
    for (;;) {
        try {
            // Each attempt starts from a new object, dropping whatever the failed one left behind.
            connection = std::make_unique<DbConnection>();
            connection->setConnectionString(connStr);
            connection->setConnectionTimeout(AttemptTimeoutSeconds);
            connection->setCommandTimeout(commandTimeout);
            connection->open();
            return true;
        } catch (...) {
            // The first try plus 3 retries makes 4 attempts before giving up.
            if (retry < Retries) {
                ++retry;
                WriteLog(QStringLiteral("Retry count = ") + QString::number(retry));
                WaitSec(1);
                continue;
            }
            // Only the masked string is logged; the caller decides what the clerk sees.
            ErrLogSilent(QStringLiteral("ConnectADO:") + ConnectionString::masked(connStr));
            return false;
        }
    }
}

void learnBehaviour(DbConnection& connection)
{
    // Asked here, while the program starts, rather than by the clerk's first command: the probes
    // also warm the server's catalogue for this session. A probe that fails is asked again later.
    try {
        // Reading texts() runs the probes; any exception is swallowed so that startup never stops
        // on a probe.
        DatabaseBehaviour::of(connection).texts();
    } catch (...) {
    }
}

bool basADODB_InitGCNT(bool* programEnds)
{
    if (programEnds)
        *programEnds = false;
    try {
        QString scrambled;
        {
            // The menu program writes these as one step; read them as one too.
            settings::Lock lock;
            APID = settings::get(handover::SysApp, handover::IdSection, handover::ApIdKey);
            ConnStr = settings::get(handover::KitApp, handover::ConnSection, APID);
            scrambled = settings::get(handover::KitApp, handover::PasswordSection, APID);
        }
        // DBPwd comes from the stored scrambled value and the program's password key.
        DBPwd = Encrypt(scrambled, PasswordKey());
        // Without a connection string there is nothing to try: the program is told to end.
        if (ConnStr.isEmpty()) {
            LastMsg =
                QStringLiteral("未設定連線字串!") + CrLf + QStringLiteral("請系統管理人員檢查主選單系統設定");
            ui().messageBox(LastMsg, QString::fromUtf16(app::Title), UiServices::Icon::Critical,
                            UiServices::OkOnly);
            if (programEnds)
                *programEnds = true;
            return false;
        }
        // A Password= already in the string, in any case, is left as it is.
        if (!ConnStr.contains(QLatin1String("Password="), Qt::CaseInsensitive)) {
            // Quoted as the connection-string syntax wants, so that a ";" or a quote in the
            // password stays inside it.
            const QString password = ConnectionString::quoted(DBPwd);
            // A provider name containing ".Jet." takes its own password keyword instead of
            // Password=.
            if (ConnStr.indexOf(QLatin1String(".Jet."), 0, Qt::CaseInsensitive) > 0)
                ConnStr += QStringLiteral(";Jet OLEDB:Database Password=") + password + QLatin1Char(';');
            else
                ConnStr += QStringLiteral(";Password=") + password + QLatin1Char(';');
        }
        // Command timeout 0 is passed straight to the connection.
        if (ConnectADO(ConnStr, DBConnHolder(), 0)) {
            basADODB_SetDBType();
            learnBehaviour(DBConn());
            return true;
        }
        const auto& hooks = connectionHooks();
        // The network check runs only when a hook is set; a dead network gets its own message
        // through the hook.
        if (hooks.networkAlive && !hooks.networkAlive()) {
            LastMsg = QStringLiteral("連線失敗!") + CrLf +
                      QStringLiteral("[原因]網路已斷線, 請檢查集線器/路由器!!");
            if (hooks.showNetworkDown)
                hooks.showNetworkDown(LastMsg);
        } else {
            // The box shows which database failed, never its password.
            LastMsg = QStringLiteral("連線失敗!") + CrLf + ConnectionString::masked(ConnStr) + CrLf;
            ui().messageBox(LastMsg, QString::fromUtf16(app::Title), UiServices::Icon::Critical,
                            UiServices::OkOnly);
        }
        // Both failure messages end the program.
        if (programEnds)
            *programEnds = true;
        return false;
    } catch (...) {
        ErrLog(QStringLiteral("basADODB_InitGCNT"));
        return false;
    }
}
