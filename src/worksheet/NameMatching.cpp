/*
 * Works out whether material names can be matched in memory with the same result as the database's
 * "=", by asking the connected database's catalog. For SQLite, both MATORDER and MatList must
 * exist and declare no collation. For PostgreSQL, both MatName columns must be bpchar, varchar or
 * text under a deterministic collation, and a bpchar side is marked padded so its keys are
 * right-trimmed. Any other database, or any failure while asking, leaves the default: not in
 * memory, nothing padded.
 */
#include "worksheet/NameMatching.h"

#include "app/globals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

namespace
{

struct ColumnRule {
    bool known = false;
    bool padded = false;
};

// PostgreSQL: the type of MatName and whether its collation compares deterministically.
ColumnRule pgColumn(DbConnection& db, const QString& table)
{
    auto rs = db.openRecordSet(
        QStringLiteral("select t.typname, coalesce((select c.collisdeterministic from pg_collation c "
                       "where c.oid = a.attcollation), true) from pg_attribute a join pg_type t on t.oid = "
                       "a.atttypid where a.attrelid = to_regclass('") +
        table + QStringLiteral("') and a.attname = 'matname' and not a.attisdropped"));
    // No row (missing table or column) or a nondeterministic collation gives an unknown rule.
    if (rs->eof() || !rs->value(1).toBool())
        return {};
    const QString type = rs->text(0);
    // bpchar is CHAR(n), whose trailing blanks "=" ignores, so its keys must be right-trimmed.
    if (type == QLatin1String("bpchar"))
        return {true, true};
    if (type == QLatin1String("varchar") || type == QLatin1String("text"))
        return {true, false};
    return {};
}

// SQLite: names compare as bytes unless a table declares a collation of its own.
bool sqliteTablesExact(DbConnection& db)
{
    auto rs = db.openRecordSet(QStringLiteral(
        "select sql from sqlite_master where type = 'table' and lower(name) in ('matorder', 'matlist')"));
    int tables = 0;
    // The check is textual: "collate" anywhere in either table's DDL makes the answer false.
    for (; !rs->eof(); rs->moveNext(), ++tables)
        if (rs->text(0).contains(QLatin1String("collate"), Qt::CaseInsensitive))
            return false;
    // Both tables must be found; with only one present the count is 1 and matching stays in the
    // database.
    return tables == 2;
}

} // namespace

NameMatching NameMatching::exact()
{
    NameMatching m;
    m.m_inMemory = true;
    return m;
}

NameMatching NameMatching::of(DbConnection& connection)
{
    NameMatching m;
    try {
        const QString driver = connection.driverName();
        if (driver == QLatin1String("QSQLITE")) {
            m.m_inMemory = sqliteTablesExact(connection);
            return m;
        }
        // The global DBType is checked, not the driver, so a PostgreSQL reached through another
        // driver is asked too.
        if (DBType != QLatin1String("PG_SQL"))
            return m;
        const ColumnRule orders = pgColumn(connection, QStringLiteral("matorder"));
        const ColumnRule materials = pgColumn(connection, QStringLiteral("matlist"));
        // Both sides must be known, but padding is kept per side, since each table's column can
        // differ.
        m.m_inMemory = orders.known && materials.known;
        m.m_ordersPadded = orders.padded;
        m.m_materialsPadded = materials.padded;
    } catch (const Failure&) {
        // Not PostgreSQL's catalog: the rules stay unknown and the database does the comparing.
        m = NameMatching();
    }
    return m;
}

QString NameMatching::rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    // Only spaces are removed: "ab  " gives "ab", "  ab" stays as it is.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}
