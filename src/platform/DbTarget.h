#pragma once

#include <QString>

/**
 * Where an ADO-style connection string leads on this system: the Qt SQL driver and its
 * settings, and the provider name the database client reports for it.
 *
 *   Provider=SQLite;Data Source=<file>                 QSQLITE   "SQLite"
 *   Provider=PostgreSQL;Host=;Port=;Database=;User ID=;Password=   QPSQL   "PostgreSQL"
 *   Provider=MSDASQL;DSN=|Driver=...                    QODBC     "MSDASQL.1"
 *   Provider=SQLOLEDB;Data Source=host[,port];Initial Catalog=...  QODBC (FreeTDS)  "SQLOLEDB.1"
 *   Provider=MSDAORA;Data Source=...                    QOCI      "MSDAORA.1"
 *   Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file> QSQLITE for an SQLite file
 */
struct DbTarget {
    QString provider;     // the provider name as the client reports it
    QString qtDriver;     // QSQLITE, QPSQL, QODBC, QOCI
    QString databaseName; // file, database, or the ODBC connection text
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString dataSource; // what the status bar's tooltip shows: file, or host/database
    bool fileMustExist = false;

    /** The mapping of \a connectionString; throws Failure when it leads nowhere on this system. */
    static DbTarget from(const QString& connectionString);
};
