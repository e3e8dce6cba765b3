#pragma once

#include <QString>
#include <QStringList>

class DbConnection;

/**
 * The schema scripts of the main database ("main"), the menu database ("menu") and the message
 * catalogue ("catalogue"), for the tools that build databases and for the tests. They are looked
 * for in $DPX_SCHEMA_DIR, then "schema" beside and above the program folder, then the sources.
 */
namespace schema
{

QString folder();
/** The script \a database for the kind of database \a connection reaches (SQLite or PostgreSQL). */
QString scriptFor(const DbConnection& connection, const QString& database);
/** The statements of \a script: split at ";" outside quotes, "--" comments dropped. */
QStringList statements(const QString& script);
/** Runs the script \a database on \a connection; a failing statement throws Failure. */
void apply(DbConnection& connection, const QString& database);
/** Runs the catalogue's texts (catalogue-data.sql) on \a connection. */
void fillCatalogue(DbConnection& connection);

} // namespace schema
