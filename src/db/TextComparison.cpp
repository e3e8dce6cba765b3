#include "db/TextComparison.h"

#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/Failure.h"

#include <QList>
#include <QStringList>

namespace
{

using Column = TextComparison::Column;

QString rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return end == text.size() ? text : text.left(end);
}

struct Table {
    const char* name;
    QList<std::pair<const char*, Column>> columns;
};

// What a probe value of the column's own type is compared with, and what an equal answer means.
enum Probe { Same, AsciiCase, Blanks, UnicodeCase, Width, Accent, ProbeCount };

struct Comparison {
    Probe probe;
    const char16_t* literal;
};

// The column's value 'a' (or 'ä') against each literal; the first must always be equal.
const Comparison Comparisons[] = {
    {Same, u"a"}, {AsciiCase, u"A"}, {Blanks, u"a "}, {UnicodeCase, u"Ä"}, {Width, u"ａ"}, {Accent, u"á"},
};

/**
 * One statement per table: a row of each column's own type and collation (the column's values
 * never come into it: WHERE 1 = 0 keeps them out, the UNION gives the literal rows its type)
 * compared with the probe literals. \a wide adds the non-ASCII probes, which a database whose
 * character set lacks them refuses; \a dual is for servers that need a FROM in every SELECT.
 */
QString probeSql(const Table& table, bool wide, bool dual)
{
    QStringList sums;
    QStringList aliases;
    QStringList plain;
    QStringList umlaut;
    for (int i = 0; i < table.columns.size(); ++i) {
        const QString x = QStringLiteral("x%1").arg(i);
        aliases << QString::fromLatin1(table.columns[i].first) + QStringLiteral(" AS ") + x;
        plain << QStringLiteral("'a'");
        umlaut << QStringLiteral("'ä'");
        for (const Comparison& c : Comparisons) {
            if (!wide && c.probe >= UnicodeCase)
                continue;
            sums << QStringLiteral("SUM(CASE WHEN %1 = '%2' THEN 1 ELSE 0 END)")
                        .arg(x, QString::fromUtf16(c.literal));
        }
    }
    const QString from = dual ? QStringLiteral(" FROM DUAL") : QString();
    QString sql = QStringLiteral("SELECT ") + sums.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM (SELECT ") + aliases.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM ") + QString::fromLatin1(table.name) +
                  QStringLiteral(" WHERE 1 = 0 UNION ALL SELECT ") + plain.join(QStringLiteral(", ")) + from;
    if (wide)
        sql += QStringLiteral(" UNION ALL SELECT ") + umlaut.join(QStringLiteral(", ")) + from;
    return sql + QStringLiteral(") q");
}

TextComparison::Rule ruleOf(const bool (&equal)[ProbeCount], bool wide)
{
    TextComparison::Rule rule;
    rule.blanksIgnored = equal[Blanks];
    rule.asciiCase = equal[AsciiCase];
    // Without the wide probes a case-insensitive column is taken to fold every letter, as the
    // servers' case-insensitive collations do; SQLite's NOCASE answers the wide probe.
    rule.unicodeCase = wide ? equal[UnicodeCase] : equal[AsciiCase];
    rule.widthIgnored = wide && equal[Width];
    rule.known = equal[Same] && !(wide && equal[Accent]) && !(rule.unicodeCase && !rule.asciiCase);
    return rule;
}

TextComparison::Rule unknownRule()
{
    TextComparison::Rule rule;
    rule.known = false;
    return rule;
}

} // namespace

QString TextComparison::Rule::key(const QString& stored) const
{
    // A rule the probes could not place matches leniently: the save then asks the server.
    QString k = blanksIgnored || !known ? rightTrimmed(stored) : stored;
    if (widthIgnored || !known)
        k = k.normalized(QString::NormalizationForm_KC);
    if (unicodeCase || !known)
        return k.toCaseFolded();
    if (asciiCase) {
        for (qsizetype i = 0; i < k.size(); ++i) {
            const QChar c = k.at(i);
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                k[i] = QChar(c.unicode() + 32);
        }
    }
    return k;
}

QString TextComparison::Rule::shown(const QString& stored) const
{
    return blanksIgnored ? rightTrimmed(stored) : stored;
}

TextComparison TextComparison::exact()
{
    return TextComparison();
}

TextComparison TextComparison::probe(DbConnection& connection)
{
    const QList<Table> tables = {
        {"MatList", {{"MatName", Column::MaterialName}}},
        {"MATORDER", {{"MatName", Column::OrderMaterialName}, {"StoreID", Column::OrderStoreId}}},
        {"Store", {{"StoreID", Column::StoreId}}},
        {"matrpt", {{"MatName", Column::StockMaterialName}}},
    };
    TextComparison comparison;
    for (const Table& table : tables) {
        bool answered = false;
        for (const bool wide : {true, false}) {
            for (const bool dual : {false, true}) {
                try {
                    auto rs = connection.openRecordSet(probeSql(table, wide, dual));
                    if (rs->eof())
                        continue;
                    int field = 0;
                    for (const auto& [name, column] : table.columns) {
                        bool equal[ProbeCount] = {};
                        for (const Comparison& c : Comparisons) {
                            if (!wide && c.probe >= UnicodeCase)
                                continue;
                            equal[c.probe] = rs->value(field++).toLongLong() > 0;
                        }
                        comparison.setRule(column, ruleOf(equal, wide));
                    }
                    answered = true;
                } catch (const Failure&) {
                    // A character set without the wide probes, or a server that wants FROM DUAL:
                    // the next form is tried.
                }
                if (answered)
                    break;
            }
            if (answered)
                break;
        }
        if (!answered)
            for (const auto& [name, column] : table.columns)
                comparison.setRule(column, unknownRule());
    }
    return comparison;
}

bool TextComparison::savesInMemory() const
{
    for (const Column column : {Column::MaterialName, Column::OrderMaterialName, Column::OrderStoreId})
        if (!rule(column).caseExact())
            return false;
    return true;
}
