/*
 * Checks the current user's right to run a program against the menu database and leaves the user's
 * details and flags in globals. SetRight first takes the hand-over, connects to the menu database,
 * reads the ID_User row and then the ID_Right row for group, APID and the upper-cased program
 * name, and hides the window's command buttons through hideUnless. Because the hand-over is taken
 * first, MenuConnStr, GrpID and UserID are set even when the check is refused.
 */
#include "db/Rights.h"

#include "app/ErrorLog.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/Dialect.h"
#include "db/HandOver.h"
#include "db/Literals.h"
#include "db/MsgCatalogue.h"
#include "platform/ConnectionString.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

#include <QObject>
#include <QVariant>

QString MenuConnStr;
QString GrpID;
QString UserPWD;
QString AFlag;
QString UFlag;
QString DFlag;
QString PFlag;

namespace
{
// Does nothing without a window or when the right is exactly "Y". Any other value, empty included,
// hides each named child that exists by setting its "visible" property to false.
void hideUnless(QObject* window, const QString& right, std::initializer_list<const char*> buttons)
{
    if (!window || right == QLatin1String("Y"))
        return;
    for (const char* name : buttons) {
        try {
            if (QObject* button = window->findChild<QObject*>(QLatin1String(name)))
                button->setProperty("visible", false);
        } catch (...) {
            // A button that cannot be hidden leaves the others to be hidden.
        }
    }
}
} // namespace

bool SetRight(const QString& programName, QString& reason, QObject* window)
{
    try {
        // Cleared first, so a true result always comes with an empty reason.
        reason = QString();
        const handover::Taken taken = handover::take();
        MenuConnStr = taken.menuConnStr;
        GrpID = taken.group;
        UserID = taken.user;

        std::unique_ptr<DbConnection> menu;
        if (!ConnectADO(MenuConnStr, menu)) {
            // A reason like the others: start-up shows it once, with the program's end.
            reason = IDMSG(QStringLiteral("Connect_IDMENU_Fail"));
            // The masked connection string is appended only when the hand-over gave one.
            if (!MenuConnStr.isEmpty())
                reason += QStringLiteral("\r\n") + ConnectionString::masked(MenuConnStr);
            return false;
        }
        // The menu database may be of another kind than the main one.
        const QString dbType = DialectOf(*menu).dbType;
        auto rs = menu->openRecordSet(QStringLiteral("Select * from ID_User ") +
                                      QStringLiteral(" Where UserID = ") + QuotStr(UserID, dbType));
        if (rs->eof()) {
            reason = LocalMsg(QStringLiteral("ErrorNoUserRec"));
            return false;
        }
        UserPWD = rs->text(QStringLiteral("UserPWD"));
        rs->close();

        rs = menu->openRecordSet(QStringLiteral("Select * from ID_Right ") +
                                 QStringLiteral(" Where GrpID = ") + QuotStr(GrpID, dbType) +
                                 QStringLiteral(" And APID = ") + QuotStr(APID, dbType) +
                                 QStringLiteral(" And ProgID = ") + QuotStr(programName.toUpper(), dbType));
        if (rs->eof()) {
            reason = LocalMsg(QStringLiteral("ErrorNoRightRec"));
            return false;
        }
        // Only an exact "N" refuses the run; an empty RFlag lets the program run.
        if (rs->text(QStringLiteral("RFlag")) == QLatin1String("N")) {
            reason = LocalMsg(QStringLiteral("ErrorNoRunRight"));
            return false;
        }
        // QFlag goes into no global: it only decides whether the query and browse buttons are
        // hidden.
        const QString a = rs->text(QStringLiteral("AFlag"));
        const QString d = rs->text(QStringLiteral("DFlag"));
        const QString u = rs->text(QStringLiteral("UFlag"));
        const QString q = rs->text(QStringLiteral("QFlag"));
        const QString p = rs->text(QStringLiteral("PFlag"));
        AFlag = a;
        DFlag = d;
        UFlag = u;
        PFlag = p;
        // The record set and the menu connection are released before the window is touched.
        rs->close();
        rs.reset();
        menu.reset();

        hideUnless(window, a, {"cmdAddnew"});
        hideUnless(window, q, {"cmdQuery", "cmdBrowse"});
        hideUnless(window, u, {"cmdUpdate"});
        hideUnless(window, d, {"cmdDelete"});
        hideUnless(window, p, {"cmdPrint"});
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("SetRight"));
        return false;
    }
}
