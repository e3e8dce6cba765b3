#include "db/MatTypeLiterals.h"

#include "db/Literals.h"
#include "platform/Failure.h"

QStringList MatTypeLiterals::codes(const QString& text)
{
    const QString t = text.trimmed();
    QStringList result;
    if (t.isEmpty())
        return result;
    const auto refuse = [&] {
        throw Failure(failure::InvalidCall, QStringLiteral("物料類別不是類別代號的清單: ") + t);
    };
    qsizetype i = 0;
    const qsizetype n = t.size();
    for (;;) {
        while (i < n && t.at(i).isSpace())
            ++i;
        if (i >= n || t.at(i) != QLatin1Char('\''))
            refuse();
        ++i;
        QString code;
        for (;;) {
            if (i >= n)
                refuse();
            if (t.at(i) == QLatin1Char('\'')) {
                if (i + 1 < n && t.at(i + 1) == QLatin1Char('\'')) {
                    code += QLatin1Char('\'');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            code += t.at(i++);
        }
        result << code;
        while (i < n && t.at(i).isSpace())
            ++i;
        if (i >= n)
            return result;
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
