#pragma once

#include <QString>

/**
 * Opens the message catalogue named by the IDMSG key of the configuration (IDMSG.MDB) in the
 * program folder, once for the run. A missing file: the "Error Open MSGDB" box, result false.
 */
bool InitMsgDB();

/**
 * The catalogue text of \a msgID with "%%1", then "%%2", then "%%3" replaced by the parameters
 * given (a null QString counts as not given; each needs the ones before it); \a msgID itself when
 * the catalogue lacks it; "" after a failure, logged silently under "LocalMsg".
 */
QString LocalMsg(const QString& msgID, const QString& p1 = QString(), const QString& p2 = QString(),
                 const QString& p3 = QString());
/** The same lookup, logged under "IDMSG". */
QString IDMSG(const QString& msgID, const QString& p1 = QString(), const QString& p2 = QString(),
              const QString& p3 = QString());

/** Drops the catalogue connection (a new installation in tests). */
void CloseMsgDB();
