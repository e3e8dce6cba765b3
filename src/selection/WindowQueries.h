#pragma once

#include <QDate>
#include <QString>

/**
 * The main window's reads and writes of the parameter table and the connection, so the window
 * itself never runs SQL.
 */
namespace windowqueries
{

/** The parameter \a paramId as text; "" when it is missing or empty. */
QString param(const QString& paramId);
/** Writes the parameter; false when no row was written. */
bool saveParam(const QString& paramId, const QString& value);

/** \a date in the display form of the Calendar setting. */
QString displayDate(const QDate& date);
/** Where the main connection reaches, for the status bar's tooltip. */
QString dataSource();

} // namespace windowqueries
