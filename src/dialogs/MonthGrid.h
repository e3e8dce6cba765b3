#pragma once

#include <QDate>
#include <QString>
#include <array>

/**
 * One month of the calendar picker: a header row (Sunday first) and six week rows of seven
 * cells. A day cell holds a blank and the day number; cells outside the month are "".
 */
class MonthGrid
{
public:
    static constexpr int Rows = 7;
    static constexpr int Columns = 7;

    /** Lays out the month of \a date and remembers the cell of \a date itself. */
    explicit MonthGrid(const QDate& date);

    const QDate& date() const { return m_date; }
    QString cell(int row, int column) const { return m_cells[row][column]; }
    int markedRow() const { return m_markedRow; }
    int markedColumn() const { return m_markedColumn; }
    /** The week rows the month takes: 6 when its last day lands in row 6, else 5 (also for 4). */
    int rowDivisor() const { return m_lastRow == 6 ? 6 : 5; }
    /** The shown month, "YYYY/MM". */
    QString tag() const;
    /** "2021年 3月"; the year of the Republic of China era when \a calendarSetting begins with "C". */
    QString title(const QString& calendarSetting) const;
    /** Height of each week row in whole twips. */
    int weekRowHeight(int gridHeight, int headerHeight) const;

    /** The stored form "YYYY/MM/DD" of a day cell under \a tag; "" for a header or empty cell. */
    static QString pick(const QString& tag, int row, const QString& cellText);
    /** The same day one month on or back, or the last day of a shorter month. */
    static QDate step(const QDate& date, int months);

private:
    QDate m_date;
    std::array<std::array<QString, Columns>, Rows> m_cells;
    int m_markedRow = 1;
    int m_markedColumn = 0;
    int m_lastRow = 1;
};
