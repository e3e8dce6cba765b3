/*
 * Finds the folder of the schema scripts, picks the script that fits the connection's driver,
 * splits it into statements and executes them in order. apply runs the history script after the
 * main one. A missing script file throws FileNotFound from readScript.
 */
#include "db/SchemaFiles.h"

#include "app/globals.h"
#include "platform/DbConnection.h"
#include "platform/Failure.h"

#include <QDir>
#include <QFile>

namespace
{
QString readScript(const QString& name)
{
    QFile file(schema::folder() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(failure::FileNotFound, QStringLiteral("File not found: ") + file.fileName());
    return QString::fromUtf8(file.readAll());
}

void run(DbConnection& connection, const QString& script)
{
    // Statements run one by one with no transaction here, so a failure stops the run after the
    // earlier statements have already been executed.
    for (const QString& statement : schema::statements(script))
        connection.execute(statement);
}
} // namespace

QString schema::folder()
{
    QStringList candidates;
    const QString overridden = qEnvironmentVariable("DPX_SCHEMA_DIR");
    if (!overridden.isEmpty())
        candidates << overridden;
    candidates << app::programFolder() + QStringLiteral("/schema")
               << app::programFolder() + QStringLiteral("/../schema");
#ifdef DPX_SOURCE_SCHEMA_DIR
    candidates << QStringLiteral(DPX_SOURCE_SCHEMA_DIR);
#endif
    // The first candidate that holds main.sqlite.sql wins. If none does, the last candidate is
    // returned, and the later read then reports the file as not found there.
    for (const QString& dir : candidates)
        if (QFile::exists(dir + QStringLiteral("/main.sqlite.sql")))
            return QDir::cleanPath(dir);
    return candidates.constLast();
}

QString schema::scriptFor(const DbConnection& connection, const QString& database)
{
    // Any driver other than QSQLITE gets the PostgreSQL script: "menu" on SQLite gives
    // "menu.sqlite.sql", on anything else "menu.pg.sql".
    const bool sqlite = connection.driverName() == QLatin1String("QSQLITE");
    return database + (sqlite ? QStringLiteral(".sqlite.sql") : QStringLiteral(".pg.sql"));
}

QStringList schema::statements(const QString& script)
{
    QStringList result;
    QString current;
    bool inQuote = false;
    for (int i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        // A "--" comment is recognised only outside quotes. It becomes a newline so the tokens
        // around it stay apart, and setting i to the newline lets the loop's ++i step past it.
        if (!inQuote && c == QLatin1Char('-') && i + 1 < script.size() &&
            script.at(i + 1) == QLatin1Char('-')) {
            const int end = script.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? script.size() : end;
            current += QLatin1Char('\n');
            continue;
        }
        // A doubled quote toggles twice, so the state stays right; a ";" inside 'a;b' stays in the
        // statement.
        if (c == QLatin1Char('\''))
            inQuote = !inQuote;
        if (!inQuote && c == QLatin1Char(';')) {
            // Empty statements, such as the gap in ";;", are dropped.
            if (!current.trimmed().isEmpty())
                result << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // A last statement with no closing ";" is still kept.
    if (!current.trimmed().isEmpty())
        result << current.trimmed();
    return result;
}

void schema::apply(DbConnection& connection, const QString& database)
{
    run(connection, readScript(scriptFor(connection, database)));
    // The delivery history is a table of its own script, so an installation made before it can
    // add it with that script alone.
    if (database == QLatin1String("main"))
        run(connection, readScript(scriptFor(connection, QStringLiteral("history"))));
}

void schema::fillCatalogue(DbConnection& connection)
{
    // The same catalogue-data.sql is used whatever the driver.
    run(connection, readScript(QStringLiteral("catalogue-data.sql")));
}
