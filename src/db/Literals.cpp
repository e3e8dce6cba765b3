/*
 * Turns values into SQL literals and converts dates between the stored, display and typed forms,
 * reading DBType, DateQuote, Calendar and DateSep. ReadDate is the common parser: QuotDate and
 * DBDateSave accept a value only through it, and DBDateDisp formats what it reads. DBDateSave
 * falls back to storedIfDisplayed, so text that DBDateDisp produced is still accepted.
 */
#include "db/Literals.h"

#include "app/ErrorLog.h"
#include "app/globals.h"
#include "db/TypedDate.h"

#include <QRegularExpression>

namespace
{
QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString rocYear(int year)
{
    // Years are counted from 1911, e.g. 2024 gives "113" and 1915 gives "04".
    return QString::number(year - 1911).rightJustified(2, QLatin1Char('0'));
}

// VB's Val: the number the text starts with, 0 when it starts with none.
int leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?\d+))"));
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// What DBDateDisp wrote reads back as its date, also where the typed forms above would not take
// it (ROC years of three digits, the forms without separators): otherwise a date picked in the
// calendar would be refused by every command.
QString storedIfDisplayed(const QString& text)
{
    // When TypedDate::calendarShowsDay is false, nothing is accepted here.
    if (!TypedDate::calendarShowsDay())
        return QString();
    const TypedDate typed = TypedDate::read(text);
    // Accepted only when the date it read displays back as exactly the given text.
    return typed.ok() && typed.display() == text ? typed.date().toString(QStringLiteral("yyyy/MM/dd"))
                                                 : QString();
}
} // namespace

bool ReadDate(const QVariant& value, QDateTime& result)
{
    if (!value.isValid() || value.isNull())
        return false;
    // A QDate becomes midnight of that day; text and byte arrays fall through to the pattern
    // below; any other type is refused.
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        if (!value.toDate().isValid())
            return false;
        result = QDateTime(value.toDate(), QTime(0, 0));
        return true;
    case QMetaType::QDateTime:
        result = value.toDateTime();
        return result.isValid();
    case QMetaType::QString:
    case QMetaType::QByteArray:
        break;
    default:
        return false;
    }
    // Year first, four digits, slash or dash, e.g. "2024-5-17 8:05" gives 2024/05/17 08:05:00. A
    // day out of range such as 2024/02/30 makes an invalid QDate and fails below.
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*(\d{4})[/-](\d{1,2})[/-](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const auto m = form.match(value.toString());
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime time(0, 0);
    if (!m.captured(4).isEmpty())
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                     m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return false;
    result = QDateTime(date, time);
    return true;
}

QString QuotText(const QString& value)
{
    QString text = value;
    // For example, " it's " becomes 'it''s'.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text.trimmed() + QLatin1Char('\'');
}

QString QuotStr(const QString& value, const QString& dbType)
{
    // Only PG_SQL text holding a backslash takes the E'' form, e.g. a\b becomes E'a\\b'.
    if (dbType != QLatin1String("PG_SQL") || !value.contains(QLatin1Char('\\')))
        return QuotText(value);
    QString text = value.trimmed();
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("E'") + text + QLatin1Char('\'');
}

QString QuotStr(const QString& value)
{
    return QuotStr(value, DBType);
}

QString QuotDate(const QVariant& value)
{
    QString result;
    try {
        QDateTime dt;
        if (!ReadDate(value, dt))
            return QStringLiteral("NULL");
        const QString s = dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        if (DateQuote == QLatin1String("TO_DATE"))
            return QStringLiteral("TO_DATE('") + s + QStringLiteral("','YYYY/MM/DD HH24:MI:SS')");
        // A SQLite value at midnight keeps only its date, e.g. 2024/05/17 00:00:00 becomes
        // '2024/05/17', matching the stored text.
        if (DBType == QLatin1String("SQLITE") && dt.time() == QTime(0, 0))
            return DateQuote + s.left(10) + DateQuote;
        result = DateQuote + s + DateQuote;
        return result;
    } catch (...) {
        ErrLog(QStringLiteral("QuotDate"));
        // An exception gives "" rather than NULL.
        return result;
    }
}

QString DBDateDisp(const QVariant& value)
{
    try {
        QDateTime dt;
        if (!ReadDate(value, dt))
            return QString();
        const QDate d = dt.date();
        const QString yyyy = QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
        const QString yy = yyyy.right(2);
        const QString mm = twoDigits(d.month());
        const QString dd = twoDigits(d.day());
        // For example, 2024-05-17 gives "1130517" in CCMMDD and "2024/05" in YYYY/MM.
        if (Calendar == QLatin1String("CCMMDD"))
            return rocYear(d.year()) + mm + dd;
        if (Calendar == QLatin1String("YYYY/MM"))
            return yyyy + QLatin1Char('/') + mm;
        if (Calendar == QLatin1String("YYMMDD"))
            return yy + mm + dd;
        if (Calendar == QLatin1String("CC/MM/DD"))
            return rocYear(d.year()) + DateSep + mm + DateSep + dd;
        if (Calendar == QLatin1String("YYYY/MM/DD"))
            return yyyy + DateSep + mm + DateSep + dd;
        if (Calendar == QLatin1String("YY/MM/DD"))
            return yy + DateSep + mm + DateSep + dd;
        // Any other Calendar value becomes a QDate pattern once YYYY, YY and DD are lower-cased;
        // MM already means month there.
        QString pattern = Calendar;
        pattern.replace(QLatin1String("YYYY"), QLatin1String("yyyy"))
            .replace(QLatin1String("YY"), QLatin1String("yy"))
            .replace(QLatin1String("DD"), QLatin1String("dd"));
        return d.toString(pattern);
    } catch (...) {
        ErrLog(QStringLiteral("DBDateDisp"));
        return QString();
    }
}

QString DBDateSave(const QString& text)
{
    try {
        const QString t = text.trimmed();
        QDateTime dt;
        if (Calendar == QLatin1String("CC/MM/DD")) {
            // The length is checked on the untrimmed text; "113/05/17", nine characters, goes
            // straight to storedIfDisplayed.
            if (text.size() != 8)
                return storedIfDisplayed(t);
            // Two digits of the ROC year: a sign or a letter there is no year ("-0/01/01" is not 1911).
            if (!t.at(0).isDigit() || !t.at(1).isDigit())
                return storedIfDisplayed(t);
            // For example, "13/05/17" gives 13 + 1911 = 1924, so the candidate is "1924/05/17".
            const QString candidate = QString::number(leadingNumber(t.left(2)) + 1911) + QLatin1Char('/') +
                                      t.mid(3, 2) + QLatin1Char('/') + t.right(2);
            return ReadDate(candidate, dt) ? candidate : storedIfDisplayed(t);
        }
        if (Calendar == QLatin1String("YYYY/MM/DD")) {
            if (text.size() != 10)
                return storedIfDisplayed(t);
            return ReadDate(t, dt) ? t : storedIfDisplayed(t);
        }
        // Any other Calendar value is read as a year after 2000: "24/05/17" gives "2024/05/17",
        // while "240517" gives "20240517", which ReadDate refuses.
        const QString candidate = QStringLiteral("20") + t;
        return ReadDate(candidate, dt) ? candidate : storedIfDisplayed(t);
    } catch (...) {
        ErrLog(QStringLiteral("DBDateSave"));
        return QString();
    }
}
