#pragma once

#include <QString>

/**
 * The value of parameter \a paramID of xxPARAM into \a value (null read as ""). True only when
 * the row exists and its value is not empty; \a value stays untouched when there is no row.
 * Compares ids upper-cased on PG_SQL. Failures are logged without a box.
 */
bool getParamValue(const QString& paramID, QString& value);

/** Updates the parameter (UpdDate = now) or, when no row was affected, inserts it (FileDate = now). */
bool SetParamValue(const QString& paramID, const QString& value);

/** The program's start-up parameter: LogoFile, as a file in the DAT folder, when the table has one. */
void InitDPX();
