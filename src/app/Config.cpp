/*
 * Reads the program's INI settings into globals and finds the DAT and LOG folders from the program
 * folder. InitGlobal makes the program folder current and fixes IniPath, LogPath and ErrPath. It
 * trims both logs, then reads the INI once through InputFile, decodes it from CP950 into an
 * IniDocument and pulls each PARAM key through keyOf, with defaults for empty ones. ReadIniKey
 * takes the same read, decode and key path for any file. Any exception inside InitGlobal is logged
 * under "InitGlobal" and swallowed, so globals set before it keep their new values and later ones
 * keep their old.
 */
#include "app/Config.h"

#include "app/ErrorLog.h"
#include "app/globals.h"
#include "platform/Codepage.h"
#include "platform/Failure.h"
#include "platform/IniDocument.h"
#include "platform/InputFile.h"

#include <QDir>
#include <QFile>
#include <pwd.h>
#include <unistd.h>

namespace {
// Length cap on every value read, the 255 characters ReadIniKey promises.
constexpr int IniValueLimit = 255;
// The system user name used when DefUserID is empty is cut to this many characters.
constexpr int SystemUserIdLimit = 20;
} // namespace

QString app::datFolder()
{
    return programFolder() + QStringLiteral("/../DAT/");
}

QString app::logFolder()
{
    return programFolder() + QStringLiteral("/../LOG/");
}

namespace
{
// An absent key reads as "", and a value is cut at its first NUL character before the length cap,
// so "ab\0cd" gives "ab".
QString keyOf(const IniDocument& ini, const QString& section, const QString& key)
{
    QString value = ini.value(section, key).value_or(QString());
    const qsizetype nul = value.indexOf(QChar(0));
    if (nul >= 0)
        value.truncate(nul);
    return value.left(IniValueLimit);
}

// Any failed read gives an empty document, so every key then reads as "" and callers fall back to
// their defaults.
IniDocument iniOf(const InputFile::Result& file)
{
    return file.ok() ? IniDocument(cp950::decode(file.bytes)) : IniDocument();
}
} // namespace

QString ReadIniKey(const QString& file, const QString& section, const QString& key)
{
    // A file that is no INI file reads as a missing one: InitGlobal names it in the error log.
    return keyOf(iniOf(InputFile::read(file, IniDocument::FileLimit)), section, key);
}

// Tries the effective user's password entry first, then USER, LOGNAME and USERNAME in that order,
// returning "" when none gives a name.
QString GetWinUserName()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name).left(255);
    for (const char* var : {"USER", "LOGNAME", "USERNAME"}) {
        const QString name = qEnvironmentVariable(var);
        if (!name.isEmpty())
            return name.left(255);
    }
    return QString();
}

void InitGlobal(const QString& iniFile)
{
    try {
        // Later relative paths resolve against the program folder; if it cannot be made current,
        // the catch logs a path-not-found error and no setting is read.
        if (!QDir::setCurrent(app::programFolder()))
            throw Failure(failure::PathNotFound, failure::standardText(failure::PathNotFound));
        const QString file = iniFile.isEmpty() ? QStringLiteral("IDPARAM.INI") : iniFile;
        const QString program = app::programName();
        IniPath = app::datFolder() + file;
        LogPath = app::logFolder() + program + QStringLiteral(".LOG");
        ErrPath = app::logFolder() + program + QStringLiteral(".ERR");
        // A log over 1000 KB is deleted whole, not shortened.
        LimitLogSize(LogPath, 1000);
        LimitLogSize(ErrPath, 1000);
        // Refused, the file is read as missing: the program starts with the defaults, and the log
        // says why its settings were not taken.
        const InputFile::Result read = InputFile::read(IniPath, IniDocument::FileLimit);
        // A missing file is silent; any other failed read is logged with the reader's reason, and
        // the empty document still supplies the defaults below.
        if (!read.ok() && read.status != InputFile::Status::Missing)
            ErrLog(QStringLiteral("InitGlobal"),
                   ErrorInfo{failure::PathFileAccess,
                             QStringLiteral("設定檔 %1 無法讀取: %2").arg(IniPath, read.reason)});
        const IniDocument ini = iniOf(read);

        const QString section = QStringLiteral("PARAM");
        CustName = keyOf(ini, section, QStringLiteral("CustName"));
        Calendar = keyOf(ini, section, QStringLiteral("Calendar"));
        if (Calendar.isEmpty())
            Calendar = QStringLiteral("YYYY/MM/DD");
        DateSep = keyOf(ini, section, QStringLiteral("DateSep"));
        if (DateSep.isEmpty())
            DateSep = QStringLiteral("/");
        LogoFile = keyOf(ini, section, QStringLiteral("LogoFile"));
        UserID = keyOf(ini, section, QStringLiteral("DefUserID"));
        if (UserID.isEmpty())
            UserID = GetWinUserName().left(SystemUserIdLimit);
        // DateQuote is always a single quote, whatever the INI says.
        DateQuote = QStringLiteral("'");
    } catch (...) {
        ErrLog(QStringLiteral("InitGlobal"));
    }
}
