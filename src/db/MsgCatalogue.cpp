/*
 * Keeps one connection to the message catalogue for the whole run. InitMsgDB opens it from the
 * configured file in the program folder, LocalMsg and IDMSG look texts up through it, and
 * CloseMsgDB or the application's end drops it. A lookup made before InitMsgDB has succeeded fails
 * inside lookup, is logged silently and returns "".
 */
#include "db/MsgCatalogue.h"

#include "app/Config.h"
#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "app/globals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/Failure.h"
#include "platform/UiServices.h"

#include <QCoreApplication>

namespace
{
constexpr int LookupTimeoutSeconds = 5;

std::unique_ptr<DbConnection>& msgConn()
{
    // The first call registers a Qt post routine, so the connection is reset when the
    // QCoreApplication is destroyed.
    static std::unique_ptr<DbConnection> connection;
    static const bool releasedWithTheApplication = [] {
        qAddPostRoutine([] { msgConn().reset(); });
        return true;
    }();
    Q_UNUSED(releasedWithTheApplication);
    return connection;
}

QString lookup(const QString& procedure, const QString& msgID, const QString& p1, const QString& p2,
               const QString& p3)
{
    try {
        // With no connection the Failure is caught below: the caller gets "", not the message id.
        if (!msgConn())
            throw Failure(failure::ObjectRequired, failure::standardText(failure::ObjectRequired));
        auto rs = msgConn()->openRecordSet(QStringLiteral("Select * From Msg Where MsgID = ?"), msgID);
        if (rs->eof())
            return msgID;
        QString t = rs->text(QStringLiteral("MsgText"));
        // The nesting means a parameter is used only when all the ones before it are given:
        // LocalMsg(id, QString(), "x") replaces nothing.
        if (!p1.isNull()) {
            t.replace(QLatin1String("%%1"), p1);
            if (!p2.isNull()) {
                t.replace(QLatin1String("%%2"), p2);
                if (!p3.isNull())
                    t.replace(QLatin1String("%%3"), p3);
            }
        }
        return t;
    } catch (...) {
        ErrLogSilent(procedure);
        return QString();
    }
}
} // namespace

bool InitMsgDB()
{
    try {
        QString file = ReadIniKey(IniPath, QStringLiteral("PARAM"), QStringLiteral("IDMSG"));
        // An empty IDMSG key falls back to IDMSG.MDB.
        if (file.isEmpty())
            file = QStringLiteral("IDMSG.MDB");
        const QString path = app::programFolder() + QLatin1Char('/') + file;
        if (!IsFile(path)) {
            LastMsg = QStringLiteral("Error Open MSGDB") + QLatin1Char(':') + path;
            ui().messageBox(LastMsg, QString::fromUtf16(app::Title), UiServices::Icon::Information,
                            UiServices::OkOnly);
            return false;
        }
        auto connection = std::make_unique<DbConnection>();
        connection->setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;data source=") +
                                        path + QLatin1Char(';'));
        // Each catalogue query gets at most LookupTimeoutSeconds (5) seconds.
        connection->setCommandTimeout(LookupTimeoutSeconds);
        connection->open();
        // The stored connection is replaced only after open() has succeeded, so a failing open
        // keeps the earlier connection.
        msgConn() = std::move(connection);
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("InitMsgDB"));
        return false;
    }
}

QString LocalMsg(const QString& msgID, const QString& p1, const QString& p2, const QString& p3)
{
    return lookup(QStringLiteral("LocalMsg"), msgID, p1, p2, p3);
}

QString IDMSG(const QString& msgID, const QString& p1, const QString& p2, const QString& p3)
{
    return lookup(QStringLiteral("IDMSG"), msgID, p1, p2, p3);
}

void CloseMsgDB()
{
    msgConn().reset();
}
