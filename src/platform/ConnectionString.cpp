/*
 * Parses the connection string once into pieces that keep both the unquoted value and its span in
 * the text. The constructor, value() and contains() use the values; masked() uses the spans to
 * overwrite secrets in place. Key lookups are linear and case-insensitive, and for a repeated key
 * the first pair wins.
 */
#include "platform/ConnectionString.h"

#include <algorithm>

namespace
{
bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// The end of the closing \a close from \a from on, a doubled one standing for itself; n when none.
qsizetype closingAt(const QString& text, qsizetype from, QChar close, QString* inner)
{
    const qsizetype n = text.size();
    qsizetype k = from;
    for (;;) {
        const qsizetype q = text.indexOf(close, k);
        if (q < 0) {
            if (inner)
                *inner += text.mid(k);
            // An unclosed value runs to the end of the text and takes the rest as it stands.
            return n;
        }
        // A doubled closer keeps one of the pair: after an opening quote, a;""b" gives the inner
        // text a;"b and ends past the last quote.
        if (q + 1 < n && text.at(q + 1) == close) {
            if (inner)
                *inner += text.mid(k, q - k + 1);
            k = q + 2;
            continue;
        }
        if (inner)
            *inner += text.mid(k, q - k);
        return q + 1;
    }
}
} // namespace

QList<ConnectionString::Piece> ConnectionString::scan(const QString& text)
{
    QList<Piece> pieces;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
        // No "=" before the next ";" (or none at all) means the piece is skipped whole, up to and
        // including that ";".
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A piece without "=" carries no setting.
            i = semi < 0 ? n : semi + 1;
            continue;
        }
        Piece piece;
        piece.key = text.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        while (j < n && text.at(j).isSpace())
            ++j;
        // The span starts at the opening quote or brace, so masked() covers it too.
        piece.valueStart = j;
        const QChar open = j < n ? text.at(j) : QChar();
        if (isQuote(open)) {
            piece.valueEnd = closingAt(text, j + 1, open, &piece.value);
        } else if (open == QLatin1Char('{')) {
            piece.valueEnd = closingAt(text, j + 1, QLatin1Char('}'), nullptr);
            // Braced values keep their braces, and a doubled "}}" inside is kept doubled.
            piece.value = text.mid(j, piece.valueEnd - j);
            piece.braced = true;
        } else {
            const qsizetype end = text.indexOf(QLatin1Char(';'), j);
            piece.valueEnd = end < 0 ? n : end;
            // Only the trailing spaces are trimmed from the value; valueEnd still stops at the ";"
            // so the masked span includes them.
            piece.value = text.mid(j, piece.valueEnd - j).trimmed();
        }
        // Any text between a closing quote or brace and the next ";" is dropped.
        const qsizetype next = text.indexOf(QLatin1Char(';'), piece.valueEnd);
        i = next < 0 ? n : next + 1;
        // A piece such as "=x" has an empty key and gives no pair.
        if (!piece.key.isEmpty())
            pieces.append(piece);
    }
    return pieces;
}

ConnectionString::ConnectionString(const QString& text)
{
    for (const Piece& piece : scan(text)) {
        m_pairs.append({piece.key, piece.value});
        m_braced.append(piece.braced);
    }
}

QString ConnectionString::value(const QString& key) const
{
    for (const auto& pair : m_pairs)
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return pair.second;
    return QString();
}

QString ConnectionString::value(std::initializer_list<const char*> keys) const
{
    // The check uses contains() rather than an empty value, so a spelling present with an empty
    // value still wins over later ones.
    for (const char* key : keys)
        if (contains(QLatin1String(key)))
            return value(QLatin1String(key));
    return QString();
}

bool ConnectionString::contains(const QString& key) const
{
    for (const auto& pair : m_pairs)
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ConnectionString::quoted(const QString& value)
{
    if (value.isEmpty())
        return value;
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) &&
                       !value.contains(QLatin1Char('\'')) && !value.startsWith(QLatin1Char('{')) &&
                       !value.front().isSpace() && !value.back().isSpace();
    if (plain)
        return value;
    // For example, a"b becomes 'a"b', while a value holding both quote kinds is double-quoted with
    // its double quotes doubled.
    const QChar quote = value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\''))
                            ? QLatin1Char('\'')
                            : QLatin1Char('"');
    QString inner = value;
    inner.replace(quote, QString(2, quote));
    return quote + inner + quote;
}

bool ConnectionString::isSecretKey(const QString& key)
{
    return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
           key.endsWith(QLatin1String("Password"), Qt::CaseInsensitive);
}

QString ConnectionString::masked(const QString& text)
{
    QList<Piece> pieces = scan(text);
    // Replacing from the last piece back keeps the earlier pieces' offsets valid, since "****" may
    // change the text's length.
    std::reverse(pieces.begin(), pieces.end());
    QString result = text;
    for (const Piece& piece : pieces)
        if (isSecretKey(piece.key))
            result.replace(piece.valueStart, piece.valueEnd - piece.valueStart, QStringLiteral("****"));
    return result;
}
