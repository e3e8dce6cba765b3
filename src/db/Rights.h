#pragma once

#include <QString>

class QObject;

// From the menu program's hand-over and the user's rights row (SetRight).
extern QString MenuConnStr;
extern QString GrpID;
extern QString UserPWD;
extern QString AFlag;
extern QString UFlag;
extern QString DFlag;
extern QString PFlag;

/**
 * The rights check: reads and clears the hand-over (SYS / ID: IDMENUCNTSTR, GrpID, UserID),
 * looks the user and the group's rights row for \a programName up in the menu database, and
 * hides the command buttons of \a window whose right is not "Y". False with \a reason on a
 * refusal; an unreachable menu database is told in a box of its own.
 */
bool SetRight(const QString& programName, QString& reason, QObject* window);
