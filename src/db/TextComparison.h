#pragma once

#include <QString>

#include <array>

class DbConnection;

/**
 * How the opened database compares the texts this program matches in memory: material names,
 * store codes. Every such match must give the answer the server's "=" gives when the column is
 * compared with the program's literal of the other text ("MatName = '鮮奶'"), on whatever the
 * installation's tables are: blank-padded CHAR columns of any width, case-, width- or
 * blank-insensitive collations. The rules are asked of the server itself, column by column, by
 * comparing a value of the column's own type and collation with a few probe literals, so no
 * dialect name decides them.
 */
class TextComparison
{
public:
    /** The columns whose texts are matched in memory. */
    enum class Column {
        MaterialName,      // MatList.MatName
        OrderMaterialName, // MATORDER.MatName
        OrderStoreId,      // MATORDER.StoreID
        StoreId,           // Store.StoreID
        StockMaterialName, // matrpt.MatName
    };
    static constexpr int ColumnCount = 5;

    /** How one column's "=" treats two texts. */
    struct Rule {
        /** False when the server answered in a way no rule here reproduces (an accent-insensitive
            collation, a failed probe): keys then match leniently and the save lets the server match. */
        bool known = true;
        bool blanksIgnored = false; // trailing blanks (CHAR padding, SQL Server, SQLite RTRIM)
        bool asciiCase = false;     // A = a (SQLite NOCASE)
        bool unicodeCase = false;   // Ä = ä as well (case-insensitive server collations)
        bool widthIgnored = false;  // Ａ = A (width-insensitive collations)

        /** The key of a value as the column holds it: equal keys, equal texts. */
        QString key(const QString& stored) const;
        /** The key of a text the program compares with the column: its literal drops the blanks
            at both ends. */
        QString literalKey(const QString& text) const { return key(text.trimmed()); }
        /** The text as the clerk knows it: without the padding the column compares without. */
        QString shown(const QString& stored) const;
        /** True when keys are the texts themselves, bar trailing blanks. */
        bool caseExact() const { return known && !asciiCase && !unicodeCase && !widthIgnored; }
    };

    /**
     * The rules of \a connection's tables as the server answers them now; runs outside any
     * transaction (each probe may fail alone). DatabaseBehaviour asks once and keeps the answer.
     */
    static TextComparison probe(DbConnection& connection);
    /** Exact comparison everywhere: a database made by this program's own schema. */
    static TextComparison exact();

    const Rule& rule(Column column) const { return m_rules[std::size_t(column)]; }
    void setRule(Column column, const Rule& rule) { m_rules[std::size_t(column)] = rule; }

    /**
     * True when the save may match its stored lines and materials in memory and write them
     * set-based: the name and store columns compare as bytes, padding aside. Case- or
     * width-insensitive columns keep the per-line lookups, so the server decides those matches.
     */
    bool savesInMemory() const;

private:
    std::array<Rule, ColumnCount> m_rules{};
};
