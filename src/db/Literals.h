#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

/**
 * The SQL string literal of \a value in the current dialect (DBType): 'text' with blanks at both
 * ends removed and every single quote doubled. PostgreSQL reads a backslash in such a literal
 * as an escape when its session setting standard_conforming_strings is off, so in the PG_SQL
 * dialect a text holding one is written E'text' with the backslash doubled, which reads the same
 * on either setting.
 */
QString QuotStr(const QString& value);
/** The same for a connection of the dialect \a dbType (a DBType value) rather than DBConn's. */
QString QuotStr(const QString& value, const QString& dbType);

/** 'text' with blanks at both ends removed and every single quote doubled, whatever the dialect. */
QString QuotText(const QString& value);

/**
 * The date-and-time literal of the current dialect ("NULL" when \a value is not a date):
 * DateQuote + "YYYY/MM/DD hh:mm:ss" + DateQuote, a TO_DATE call for Oracle; in the SQLITE
 * dialect a value at midnight is written 'YYYY/MM/DD', the form the dates are kept in.
 */
QString QuotDate(const QVariant& value);

/** A date value in the Calendar form; "" when \a value is not a date. */
QString DBDateDisp(const QVariant& value);

/** A date typed in the Calendar form, in the stored form "YYYY/MM/DD"; "" when not a valid date. */
QString DBDateSave(const QString& text);

/**
 * Reads \a value as a date: a date or date-time value, or a text in year/month/day order
 * ("2024/05/17", "2024-5-17", optionally followed by hh:mm[:ss]). False when it is none.
 */
bool ReadDate(const QVariant& value, QDateTime& result);
