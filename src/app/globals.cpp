/*
 * Defines the process-wide setting strings, along with the program's name and folder. Name and
 * folder come from the overrides set by setProgram when these are not empty, otherwise from the
 * running application, and otherwise from fixed fallbacks.
 */
#include "app/globals.h"

#include <QCoreApplication>
#include <QFileInfo>

QString CustName;
QString Calendar;
QString DateSep;
QString LogoFile;
QString UserID;
QString IniPath;
QString LogPath;
QString ErrPath;
QString DBType;
QString NowFunc;
QString DateQuote;
QString LikeChar;
QString IdentitySQL;
QString LastMsg;
QString SqlText;

namespace {
QString g_folder;
QString g_name;
} // namespace

QString app::programName()
{
    if (!g_name.isEmpty())
        return g_name;
    // Without an application object, the name falls back to "DPX703" and the folder to "".
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QStringLiteral("DPX703");
}

QString app::programFolder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QString();
}

void app::setProgram(const QString& folder, const QString& name)
{
    // An empty argument clears that override, so the application's own value applies again.
    g_folder = folder;
    g_name = name;
}

void app::resetGlobals()
{
    // Only these fifteen strings are cleared; the setProgram overrides stay as they are.
    for (QString* s : {&CustName, &Calendar, &DateSep, &LogoFile, &UserID, &IniPath, &LogPath, &ErrPath, &DBType,
                       &NowFunc, &DateQuote, &LikeChar, &IdentitySQL, &LastMsg, &SqlText})
        s->clear();
}
