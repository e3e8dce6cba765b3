#pragma once

#include <QString>
#include <functional>
#include <memory>

class DbConnection;

// Written by basADODB_InitGCNT: the application id, the connection string as finally used
// (password included: never log or show it unmasked) and the unscrambled password.
extern QString APID;
extern QString ConnStr;
extern QString DBPwd;

/** The main connection; throws Failure ("Object required") before one was made. */
DbConnection& DBConn();
/** The holder of the main connection, for the steps that open or replace it. */
std::unique_ptr<DbConnection>& DBConnHolder();

/**
 * What the connection step needs from the system and the windows above this floor: the
 * network-presence query and the one-button confirmation dialog (frmSure) that tells of a
 * lost network. Defaults: the system's interfaces and a plain message box.
 */
struct ConnectionHooks {
    std::function<bool()> networkAlive;
    std::function<void(const QString& text)> showNetworkDown;
};
ConnectionHooks& connectionHooks();

/**
 * Opens \a connStr into \a connection: up to four attempts of 9 seconds, a trace line
 * "Retry count = n" and a one-second pause before each retry, and after the last failure one
 * silent error record "ConnectADO:" + the connection string with its password masked.
 */
bool ConnectADO(const QString& connStr, std::unique_ptr<DbConnection>& connection, int commandTimeout = 0);

/**
 * Opens DBConn from the menu program's hand-over and sets the dialect. When no connection can
 * be made it tells the user and sets \a programEnds; other failures are logged, result false.
 */
bool basADODB_InitGCNT(bool* programEnds = nullptr);
/** Learns how \a connection's database behaves (DatabaseBehaviour) before any command asks. */
void learnBehaviour(DbConnection& connection);
