/*
 * Builds the calendar picker's month once, in the constructor, and turns a clicked cell back into
 * the stored date form. Row 0 holds the weekday headings. The days fill rows from 1 on, with
 * Sunday in column 0. The row holding the last day decides rowDivisor, which weekRowHeight uses to
 * size the week rows.
 */
#include "dialogs/MonthGrid.h"

namespace
{
const char16_t* const Header[MonthGrid::Columns] = {u"週日", u"週一", u"週二", u"週三",
                                                    u"週四", u"週五", u"週六"};
}

MonthGrid::MonthGrid(const QDate& date) : m_date(date)
{
    for (int column = 0; column < Columns; ++column)
        m_cells[0][column] = QString::fromUtf16(Header[column]);
    const QDate first(date.year(), date.month(), 1);
    const int days = first.daysInMonth();
    // Sunday, which is 7 in Qt, becomes column 0; Monday through Saturday keep 1–6.
    int column = first.dayOfWeek() % 7; // Qt counts Monday 1 … Sunday 7
    int row = 1;
    for (int day = 1; day <= days; ++day) {
        // The first day stays in its starting column. Each later day moves one column on, and
        // after Saturday it wraps to column 0 of the next row.
        if (day > 1 && ++column == Columns) {
            column = 0;
            ++row;
        }
        m_cells[row][column] = QLatin1Char(' ') + QString::number(day);
        if (day == date.day()) {
            m_markedRow = row;
            m_markedColumn = column;
        }
    }
    // A 31-day month that begins on a Saturday runs 1 in row 1, 2–8 in row 2, and so on, ending
    // with 30–31 in row 6.
    m_lastRow = row;
}

QString MonthGrid::tag() const
{
    return m_date.toString(QStringLiteral("yyyy/MM"));
}

QString MonthGrid::title(const QString& calendarSetting) const
{
    const bool roc = calendarSetting.startsWith(QLatin1Char('C'), Qt::CaseInsensitive);
    // Republic of China year: 2021 − 1911 gives 110.
    const int year = roc ? m_date.year() - 1911 : m_date.year();
    return QString::number(year) + QStringLiteral("年 ") + QString::number(m_date.month()) +
           QStringLiteral("月");
}

int MonthGrid::weekRowHeight(int gridHeight, int headerHeight) const
{
    return (gridHeight - headerHeight) / rowDivisor();
}

QString MonthGrid::pick(const QString& tag, int row, const QString& cellText)
{
    if (row <= 0 || cellText.trimmed().isEmpty())
        return QString();
    bool ok = false;
    const int day = cellText.trimmed().toInt(&ok);
    if (!ok)
        return QString();
    // The day is padded to two digits: tag "2021/03" and cell " 5" give "2021/03/05".
    return tag + QLatin1Char('/') + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
}

QDate MonthGrid::step(const QDate& date, int months)
{
    return date.addMonths(months);
}
