#include "app/Config.h"

#include "app/ErrorLog.h"
#include "app/globals.h"
#include "platform/Codepage.h"
#include "platform/Failure.h"
#include "platform/IniDocument.h"

#include <QDir>
#include <QFile>
#include <pwd.h>
#include <unistd.h>

namespace {
constexpr int IniValueLimit = 255;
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

QString ReadIniKey(const QString& file, const QString& section, const QString& key)
{
    QFile ini(file);
    if (!ini.open(QIODevice::ReadOnly))
        return QString();
    QString value = IniDocument(cp950::decode(ini.readAll())).value(section, key).value_or(QString());
    const qsizetype nul = value.indexOf(QChar(0));
    if (nul >= 0)
        value.truncate(nul);
    return value.left(IniValueLimit);
}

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
        if (!QDir::setCurrent(app::programFolder()))
            throw Failure(failure::PathNotFound, failure::standardText(failure::PathNotFound));
        const QString file = iniFile.isEmpty() ? QStringLiteral("IDPARAM.INI") : iniFile;
        const QString program = app::programName();
        IniPath = app::datFolder() + file;
        LogPath = app::logFolder() + program + QStringLiteral(".LOG");
        ErrPath = app::logFolder() + program + QStringLiteral(".ERR");
        LimitLogSize(LogPath, 1000);
        LimitLogSize(ErrPath, 1000);

        const QString section = QStringLiteral("PARAM");
        CustName = ReadIniKey(IniPath, section, QStringLiteral("CustName"));
        Calendar = ReadIniKey(IniPath, section, QStringLiteral("Calendar"));
        if (Calendar.isEmpty())
            Calendar = QStringLiteral("YYYY/MM/DD");
        DateSep = ReadIniKey(IniPath, section, QStringLiteral("DateSep"));
        if (DateSep.isEmpty())
            DateSep = QStringLiteral("/");
        LogoFile = ReadIniKey(IniPath, section, QStringLiteral("LogoFile"));
        UserID = ReadIniKey(IniPath, section, QStringLiteral("DefUserID"));
        if (UserID.isEmpty())
            UserID = GetWinUserName().left(SystemUserIdLimit);
        DateQuote = QStringLiteral("'");
    } catch (...) {
        ErrLog(QStringLiteral("InitGlobal"));
    }
}
