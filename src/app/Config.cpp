#include "app/Config.h"

#include "app/ErrorLog.h"
#include "app/globals.h"
#include "platform/Codepage.h"
#include "platform/Failure.h"

#include <QDir>
#include <QFile>
#include <pwd.h>
#include <unistd.h>

namespace {
constexpr int IniValueLimit = 255;
constexpr int SystemUserIdLimit = 20;

QString unquoted(const QString& value)
{
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == u'"' || value.front() == u'\''))
        return value.mid(1, value.size() - 2);
    return value;
}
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
    const QString text = cp950::decode(ini.readAll());
    // Section and key names match without regard to case, as the system's INI reader does.
    bool inSection = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = unquoted(line.mid(eq + 1).trimmed());
        const qsizetype nul = value.indexOf(QChar(0));
        if (nul >= 0)
            value.truncate(nul);
        return value.left(IniValueLimit);
    }
    return QString();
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
