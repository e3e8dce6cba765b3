/*
 * Takes the material-type field's text apart as a comma-separated list of single-quoted SQL
 * literals and returns the raw codes; any other text throws Failure. requoted runs every code
 * through QuotStr again, so the text that reaches the SQL is only literals that QuotStr wrote.
 */
#include "db/MatTypeLiterals.h"

#include "app/globals.h"
#include "db/Literals.h"
#include "platform/Failure.h"

QStringList MatTypeLiterals::codes(const QString& text)
{
    const QString t = text.trimmed();
    QStringList result;
    if (t.isEmpty())
        return result;
    // Every call ends the parse by throwing; the message carries the whole trimmed text.
    const auto refuse = [&] {
        throw Failure(failure::InvalidCall, QStringLiteral("物料類別不是類別代號的清單: ") + t);
    };
    // A backslash in a plain literal is an escape to PostgreSQL on some settings: there only the
    // escape form E'...' that QuotStr writes may carry one.
    const bool postgres = DBType == QLatin1String("PG_SQL");
    qsizetype i = 0;
    const qsizetype n = t.size();
    for (;;) {
        while (i < n && t.at(i).isSpace())
            ++i;
        bool escapeForm = false;
        // On PostgreSQL an E right before the quote opens the escape form; on other databases a
        // leading E is refused at the quote check.
        if (postgres && i + 1 < n && t.at(i) == QLatin1Char('E') && t.at(i + 1) == QLatin1Char('\'')) {
            escapeForm = true;
            ++i;
        }
        if (i >= n || t.at(i) != QLatin1Char('\''))
            refuse();
        ++i;
        QString code;
        for (;;) {
            if (i >= n)
                refuse();
            const QChar c = t.at(i);
            // On PostgreSQL a backslash passes only as a doubled pair inside E'...', and the pair
            // gives one backslash: E'a\\b' gives the code a\b.
            if (c == QLatin1Char('\\') && postgres) {
                if (!escapeForm || i + 1 >= n || t.at(i + 1) != QLatin1Char('\\'))
                    refuse();
                code += c;
                i += 2;
                continue;
            }
            if (c == QLatin1Char('\'')) {
                // A doubled quote is a quote inside the code ('O''K' gives O'K); a single quote
                // closes the literal.
                if (i + 1 < n && t.at(i + 1) == QLatin1Char('\'')) {
                    code += QLatin1Char('\'');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            code += c;
            ++i;
        }
        result << code;
        while (i < n && t.at(i).isSpace())
            ++i;
        if (i >= n)
            return result;
        // Two literals with no comma between them ("'A' 'B'") are refused. A trailing comma
        // ("'A',") goes round again, finds no quote and is refused too.
        if (t.at(i) != QLatin1Char(','))
            refuse();
        ++i;
    }
}

QString MatTypeLiterals::requoted(const QString& text)
{
    QStringList literals;
    for (const QString& code : codes(text))
        literals << QuotStr(code);
    return literals.join(QLatin1Char(','));
}
