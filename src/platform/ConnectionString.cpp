#include "platform/ConnectionString.h"

#include <QRegularExpression>

ConnectionString::ConnectionString(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n) {
        const int eq = text.indexOf(QLatin1Char('='), i);
        const int semi = text.indexOf(QLatin1Char(';'), i);
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A piece without "=" carries no setting.
            i = semi < 0 ? n : semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed();
        int j = eq + 1;
        while (j < n && text.at(j) == QLatin1Char(' '))
            ++j;
        QString value;
        const QChar open = j < n ? text.at(j) : QChar();
        const QChar close = open == QLatin1Char('{') ? QLatin1Char('}') : open;
        if (open == QLatin1Char('{') || open == QLatin1Char('"') || open == QLatin1Char('\'')) {
            const int end = text.indexOf(close, j + 1);
            if (end >= 0) {
                value = open == QLatin1Char('{') ? text.mid(j, end - j + 1) : text.mid(j + 1, end - j - 1);
                j = text.indexOf(QLatin1Char(';'), end);
                j = j < 0 ? n : j + 1;
            } else {
                value = text.mid(j).trimmed();
                j = n;
            }
        } else {
            const int end = text.indexOf(QLatin1Char(';'), j);
            value = text.mid(j, (end < 0 ? n : end) - j).trimmed();
            j = end < 0 ? n : end + 1;
        }
        if (!key.isEmpty())
            m_pairs.append({key, value});
        i = j;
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

QString ConnectionString::masked(const QString& text)
{
    static const QRegularExpression secret(
        QStringLiteral(R"(((?:^|;)\s*(?:[^;=]*\bPassword|PWD)\s*=\s*)(\{[^}]*\}|"[^"]*"|'[^']*'|[^;]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(secret, QStringLiteral("\\1****"));
    return result;
}
