#pragma once

#include <QDate>
#include <QString>

/**
 * A date as the clerk types it, read in the form the Calendar setting shows dates in: the
 * parts may be written without leading zeros, with "/", "-" or "." between them or with none
 * ("20210305", ROC "1100305"), in full-width digits too. Only a real day of that form is taken:
 * the order date field accepts what the calendar could have picked and nothing else.
 */
class TypedDate
{
public:
    /** Reads \a typed under the current Calendar setting. */
    static TypedDate read(const QString& typed);
    /** Whether the Calendar form names a day (every form but a month form such as YYYY/MM). */
    static bool calendarShowsDay();

    bool ok() const { return m_date.isValid(); }
    /** The day read; invalid when the text is none. */
    QDate date() const { return m_date; }
    /** The day in display form (DBDateDisp), as the calendar would have written it. */
    QString display() const { return m_display; }
    /** Why the text was refused, in words the clerk can act on; "" when it was read. */
    QString message() const { return m_message; }

private:
    QDate m_date;
    QString m_display;
    QString m_message;
};
