#pragma once

/**
 * Keeps the ODBC drivers from writing logs of their own. psqlODBC takes its driver-wide CommLog and
 * Debug settings from the system's odbcinst.ini over anything a connection string says (Debian
 * ships CommLog=1), so before the first ODBC connection the process is pointed (ODBCSYSINI) at a
 * private copy of the system's odbcinst.ini and odbc.ini with every driver's CommLog, Debug and
 * the driver manager's Trace off. The copy lives as long as the process. Nothing changes when
 * DPX_ODBC_LOGS=1 is set, for whoever needs the drivers' own logs.
 */
void quietOdbcDrivers();
