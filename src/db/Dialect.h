#pragma once

#include <QString>

class DbConnection;

/** One row of the dialect table: the SQL differences between the databases in use. */
struct DialectRow {
    QString key;
    QString dbType;
    QString nowFunc;
    QString dateQuote;
    QString likeChar;
    QString identitySQL;
};

/**
 * The dialect key of a connection: "POSTGRE" when the connection string holds "PostgreSQL"
 * after its first character, else the provider name's first seven characters upper-cased.
 */
QString DialectKey(const QString& provider, const QString& connectionString);
/** The row of \a key; the "any other" row when none matches exactly. */
DialectRow DialectFor(const QString& key);

/**
 * The row of the database \a connection actually reached: the SQLite row for any file opened
 * as SQLite (whatever provider its string names, Jet included), else the row of DialectKey.
 */
DialectRow DialectOf(const DbConnection& connection);

/** Sets DBType, NowFunc, DateQuote, LikeChar, IdentitySQL from \a connection (DBConn when null). */
void basADODB_SetDBType(DbConnection* connection = nullptr);
