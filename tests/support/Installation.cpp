/*
 * Builds a throw-away installation with BIN, DAT and optionally LOG folders under a temporary
 * root, and makes BIN the program folder of the process. It also writes INI files in CP950 with CR
 * LF line ends, and reads files back as CP950 or as raw bytes.
 */
#include "support/Installation.h"

#include "app/globals.h"
#include "platform/Codepage.h"

#include <QDir>
#include <QFile>

Installation::Installation(bool withLogFolder, const QString& programName) : m_previousCwd(QDir::currentPath())
{
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("BIN"));
    root.mkpath(QStringLiteral("DAT"));
    if (withLogFolder)
        root.mkpath(QStringLiteral("LOG"));
    // The globals are reset before the program is named, so that state from a previous test cannot
    // mix with the new folder.
    app::resetGlobals();
    app::setProgram(bin(), programName);
}

Installation::~Installation()
{
    // Restores the working directory saved at construction, then clears the program and the
    // globals, so that later tests do not see the deleted folder.
    QDir::setCurrent(m_previousCwd);
    app::setProgram(QString(), QString());
    app::resetGlobals();
}

void Installation::writeIni(const QString& text, const QString& name) const
{
    QFile file(dat() + QLatin1Char('/') + name);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QString crlf = text;
    // CR LF is first collapsed to LF so that existing CR LF pairs are not doubled. For example,
    // "a\r\nb\n" becomes "a\nb\n" and then "a\r\nb\r\n".
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    file.write(cp950::encode(crlf));
}

QString readCp950(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Gives an empty string when the file cannot be opened.
    return cp950::decode(file.readAll());
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
