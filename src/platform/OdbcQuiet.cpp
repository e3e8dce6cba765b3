/*
 * Rewrites the driver and data-source INI files into a temporary folder once per process, then
 * points ODBCSYSINI at that folder. The rewrite works line by line: withSettings splits the text
 * on newlines and replaces each whole line whose key matches without regard to case. Section
 * headers and all other lines are kept as read, so the copies differ from the originals only in
 * those keys.
 */
#include "platform/OdbcQuiet.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

namespace
{

// Every "key = value" line of \a keys set to \a value, the rest as it stands.
QByteArray withSettings(const QByteArray& ini, const QStringList& keys, const QByteArray& value)
{
    QByteArray out;
    for (const QByteArray& line : ini.split('\n')) {
        // A line without '=' takes the whole trimmed line as its key, but the contains('=') check
        // keeps it from being replaced.
        const QByteArray key = line.left(line.indexOf('=')).trimmed();
        if (line.contains('=') && keys.contains(QString::fromLatin1(key), Qt::CaseInsensitive))
            out += key + '=' + value + '\n';
        else
            out += line + '\n';
    }
    // Removes the newline added after the last piece, so the output ends as the input did: "a\n"
    // splits into "a" and "", builds "a\n\n", and returns "a\n".
    out.chop(1);
    return out;
}

} // namespace

void quietOdbcDrivers()
{
    // The once flag makes later calls do nothing, even when the first one returned early. The
    // static folder keeps the copies on disk for the rest of the process.
    static std::once_flag once;
    static std::unique_ptr<QTemporaryDir> folder;
    std::call_once(once, [] {
        if (qEnvironmentVariable("DPX_ODBC_LOGS") == QLatin1String("1"))
            return;
        // An ODBCSYSINI that is already set is used as the source, so its files are the ones
        // copied.
        const QString system = qEnvironmentVariableIsSet("ODBCSYSINI") ? qEnvironmentVariable("ODBCSYSINI")
                                                                       : QStringLiteral("/etc");
        QFile drivers(QDir(system).filePath(QStringLiteral("odbcinst.ini")));
        if (!drivers.open(QIODevice::ReadOnly))
            return; // no system drivers: nothing would log
        folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid())
            return;
        QByteArray odbcinst = withSettings(drivers.readAll(), {"CommLog", "Debug"}, "0");
        // Trace takes Yes/No rather than 0/1, so it gets its own pass.
        odbcinst = withSettings(odbcinst, {"Trace"}, "No");
        QFile copy(folder->filePath(QStringLiteral("odbcinst.ini")));
        QFile sources(QDir(system).filePath(QStringLiteral("odbc.ini")));
        QFile sourcesCopy(folder->filePath(QStringLiteral("odbc.ini")));
        const QByteArray dsns = sources.open(QIODevice::ReadOnly)
                                    ? withSettings(sources.readAll(), {"CommLog", "Debug"}, "0")
                                    : QByteArray();
        if (!copy.open(QIODevice::WriteOnly) || copy.write(odbcinst) != odbcinst.size() || !copy.flush() ||
            !sourcesCopy.open(QIODevice::WriteOnly) || sourcesCopy.write(dsns) != dsns.size() ||
            !sourcesCopy.flush())
            return; // the drivers then read the system's files, as they would anyway
        copy.close();
        sourcesCopy.close();
        // Set only after both copies are fully written, so the drivers never read a half-written
        // folder.
        qputenv("ODBCSYSINI", QFile::encodeName(folder->path()));
    });
}
