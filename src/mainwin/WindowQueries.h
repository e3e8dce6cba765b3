#pragma once

#include "dialogs/RecordRows.h"

#include <QDate>
#include <QString>

/**
 * The main window's reads and writes of the database and the parameter table, so the window
 * itself never runs SQL. Failures throw; the window's handler logs them under its own name.
 */
namespace windowqueries
{

/** The parameter \a paramId as text; "" when it is missing or empty. */
QString param(const QString& paramId);
/** Writes the parameter; false when no row was written. */
bool saveParam(const QString& paramId, const QString& value);

/** The shifts for the shift pick list: code and name, by code. */
RecordRows shiftRows();
/** The material types for the multi-select list, in type order. */
RecordRows matTypeRows();

/** \a date in the display form of the Calendar setting. */
QString displayDate(const QDate& date);
/** Where the main connection reaches, for the status bar's tooltip. */
QString dataSource();

} // namespace windowqueries
