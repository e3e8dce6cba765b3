#include "db/TypedDate.h"

#include "app/globals.h"
#include "db/Literals.h"

#include <QRegularExpression>

namespace
{
enum class YearForm { Gregorian4, Gregorian2, Roc, Pattern };

// The earliest day every form can show: ROC year 1.
constexpr int FirstYear = 1912;

YearForm yearForm()
{
    const QString form = Calendar.trimmed().toUpper();
    if (form.startsWith(QLatin1String("CC")))
        return YearForm::Roc;
    if (form.startsWith(QLatin1String("YYYY")))
        return YearForm::Gregorian4;
    if (form.startsWith(QLatin1String("YY")))
        return YearForm::Gregorian2;
    return YearForm::Pattern;
}

/** The Gregorian year of a typed year part in the form's own counting; 0 when it is none. */
int gregorianYear(const QString& part, YearForm form)
{
    bool ok = false;
    const int value = part.toInt(&ok);
    if (!ok)
        return 0;
    switch (form) {
    case YearForm::Gregorian4:
        return part.size() == 4 ? value : 0;
    case YearForm::Gregorian2:
        return part.size() <= 2 ? 2000 + value : 0;
    case YearForm::Roc:
        return part.size() <= 3 && value > 0 ? value + 1911 : 0;
    case YearForm::Pattern:
        return 0;
    }
    return 0;
}

/** Year, month and day parts of \a text: split at separators, or cut from the right of a run of
    digits (two for the day, two for the month, the rest for the year). */
QStringList partsOf(const QString& text, bool withDay)
{
    static const QRegularExpression digits(QStringLiteral(R"(^\d+$)"));
    static const QRegularExpression separated(
        QStringLiteral(R"(^(\d+)[/.\-](\d{1,2})(?:[/.\-](\d{1,2}))?$)"));
    const int count = withDay ? 3 : 2;
    if (digits.match(text).hasMatch()) {
        const int yearLength = static_cast<int>(text.size()) - 2 * (count - 1);
        if (yearLength < 1)
            return {};
        QStringList parts{text.left(yearLength), text.mid(yearLength, 2)};
        if (withDay)
            parts << text.mid(yearLength + 2, 2);
        return parts;
    }
    const auto m = separated.match(text);
    if (!m.hasMatch() || m.captured(3).isEmpty() == withDay)
        return {};
    QStringList parts{m.captured(1), m.captured(2)};
    if (withDay)
        parts << m.captured(3);
    return parts;
}

QDate readPattern(const QString& text)
{
    QString pattern = Calendar;
    pattern.replace(QLatin1String("YYYY"), QLatin1String("yyyy"))
        .replace(QLatin1String("YY"), QLatin1String("yy"))
        .replace(QLatin1String("DD"), QLatin1String("dd"));
    QDate date = QDate::fromString(text, pattern);
    // Two-digit years are of this century, as everywhere else in the program.
    if (date.isValid() && !pattern.contains(QLatin1String("yyyy")))
        date = date.addYears(100);
    return date;
}

QDate readDate(const QString& text)
{
    const YearForm form = yearForm();
    if (form == YearForm::Pattern)
        return readPattern(text);
    const bool withDay = TypedDate::calendarShowsDay();
    const QStringList parts = partsOf(text, withDay);
    if (parts.isEmpty())
        return {};
    const int year = gregorianYear(parts[0], form);
    const int month = parts[1].toInt();
    const int day = withDay ? parts[2].toInt() : 1;
    return year > 0 ? QDate(year, month, day) : QDate();
}
} // namespace

bool TypedDate::calendarShowsDay()
{
    return Calendar.toUpper().contains(QLatin1String("DD"));
}

TypedDate TypedDate::read(const QString& typed)
{
    TypedDate result;
    // Full-width digits and separators from a Chinese input method read as their ASCII twins.
    QString text = typed.normalized(QString::NormalizationForm_KC).trimmed();
    // The separator the display form uses, whatever it is, reads as any other.
    const QString sep = DateSep.trimmed();
    if (!sep.isEmpty() && !sep.front().isDigit())
        text.replace(sep, QStringLiteral("/"));
    if (text.isEmpty()) {
        result.m_message = QStringLiteral("請輸入訂貨日期");
        return result;
    }
    QDate date = readDate(text);
    if (!date.isValid() || date.year() < FirstYear || date.year() > 9999) {
        result.m_message = QStringLiteral("「%1」不是正確的日期，請依 %2 的格式輸入，例如 %3")
                               .arg(typed.trimmed(), Calendar, DBDateDisp(QDate::currentDate()));
        return result;
    }
    result.m_date = date;
    result.m_display = DBDateDisp(date);
    return result;
}
