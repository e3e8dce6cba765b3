#pragma once

#include <QString>

class DbConnection;

/**
 * How the database compares material names with "=", so that a save and a build can match them
 * in memory exactly as the per-line queries would have matched them in SQL. Known rules: SQLite
 * compares bytes (BINARY, when the tables declare no other collation); PostgreSQL compares
 * varchar and text exactly under a deterministic collation and ignores the trailing blanks of a
 * CHAR(n) column. Everywhere else (case- or blank-insensitive collations of other servers, citext,
 * nondeterministic collations) the rules are not known here and inMemory() is false: the save
 * then keeps its per-line queries, which let the database compare.
 */
class NameMatching
{
public:
    /** The rules of \a connection's database; runs outside any transaction (it may fail harmlessly). */
    static NameMatching of(DbConnection& connection);
    /** Exact comparison, matched in memory (a database created by this program's schema). */
    static NameMatching exact();

    bool inMemory() const { return m_inMemory; }
    /** The key a MATORDER name, as the database returned it, is found by. */
    QString orderKey(const QString& stored) const { return m_ordersPadded ? rightTrimmed(stored) : stored; }
    /** The key a MatList name, as the database returned it, is found by. */
    QString materialKey(const QString& stored) const { return m_materialsPadded ? rightTrimmed(stored) : stored; }

    /**
     * The value a text carries into SQL: what the literal QuotStr writes stands for (blanks at both
     * ends removed). Bound values take this form, so they match and store as the literals did.
     */
    static QString sqlValue(const QString& text) { return text.trimmed(); }
    /** The key a worksheet name is found by (its SQL value). */
    static QString sheetKey(const QString& name) { return sqlValue(name); }

private:
    static QString rightTrimmed(const QString& text);

    bool m_inMemory = false;
    bool m_ordersPadded = false;
    bool m_materialsPadded = false;
};
