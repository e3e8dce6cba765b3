#pragma once

#include <QString>
#include <optional>

/**
 * The value of parameter \a paramID of xxPARAM into \a value (null read as ""). True only when
 * the row exists and its value is not empty; \a value stays untouched when there is no row.
 * Compares ids upper-cased on PG_SQL. Failures are logged without a box.
 */
bool getParamValue(const QString& paramID, QString& value);

/**
 * The same read for callers that must not go on with a default when the table cannot be read:
 * the value (null read as ""), nothing when there is no row; throws Failure when the read fails.
 */
std::optional<QString> readParamValue(const QString& paramID);

/** Updates the parameter (UpdDate = now) or, when no row was affected, inserts it (FileDate = now). */
bool SetParamValue(const QString& paramID, const QString& value);

/** The program's start-up parameter: LogoFile, as a file in the DAT folder, when the table has one. */
void InitDPX();
