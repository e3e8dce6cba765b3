/*
 * Runs start-up through the supplied stages in a fixed order; a stage left empty is skipped. Main
 * first takes the single-instance lock and otherwise ends at once. MainBeside sets the working
 * folder, reads the configuration, opens the connection, creates the window, checks rights, then
 * places and shows the window. A guard object spends the menu program's hand-over on every way out
 * taken before the rights check, and failures are logged under "sub_Main".
 */
#include "app/Startup.h"

#include "app/Config.h"
#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "app/globals.h"
#include "platform/SingleInstance.h"
#include "platform/UiServices.h"

#include <QDir>

namespace
{
void spendHandOver(const StartupStages& stages)
{
    // A failing hand-over is only recorded, so it never changes the result of the exit that called
    // it.
    try {
        if (stages.spendHandOver)
            stages.spendHandOver();
    } catch (...) {
        ErrLogSilent(QStringLiteral("sub_Main"));
    }
}
} // namespace

StartupResult Main(const StartupStages& stages, SingleInstance& instance)
{
    if (!instance.acquire()) {
        spendHandOver(stages);
        return StartupResult::SecondInstance;
    }
    return MainBeside(stages);
}

StartupResult MainBeside(const StartupStages& stages)
{
    bool shown = false;
    bool rightsChecked = false;
    // Its destructor runs on every return and on the catch path, and it reads rightsChecked by
    // reference, so it sees the flag's final value.
    struct Spend {
        const StartupStages& stages;
        const bool& reached;
        ~Spend()
        {
            if (!reached)
                spendHandOver(stages);
        }
    } spend{stages, rightsChecked};
    try {
        QDir::setCurrent(app::programFolder());
        InitGlobal(QStringLiteral("IDPARAM.INI"));
        if (stages.initMsgDB)
            stages.initMsgDB();
        if (stages.initConnection && !stages.initConnection())
            return StartupResult::NoConnection;
        if (stages.initDPX)
            stages.initDPX();
        QObject* const mainForm = stages.createMainWindow ? stages.createMainWindow() : nullptr;
        // Set before setRight runs, so a refusal or an exception from the rights check no longer
        // spends the hand-over here.
        rightsChecked = true;
        if (stages.setRight && !stages.setRight(app::programName(), LastMsg, mainForm)) {
            // setRight has written the refusal reason into LastMsg; the local "ProgStopRun" text
            // is added on a new line.
            LastMsg = LastMsg + QStringLiteral("\r\n")
                      + (stages.localMsg ? stages.localMsg(QStringLiteral("ProgStopRun")) : QString());
            ui().messageBox(LastMsg, QString::fromUtf16(app::Title), UiServices::Icon::Critical, UiServices::OkOnly);
            return StartupResult::Refused;
        }
        if (stages.placeMainWindow)
            stages.placeMainWindow(mainForm);
        if (stages.showMainWindow)
            stages.showMainWindow(mainForm);
        shown = true;
        return StartupResult::Running;
    } catch (...) {
        ErrLog(QStringLiteral("sub_Main"));
        // An exception before the window is shown ends start-up as Failed, once ErrLog has
        // recorded it and shown it.
        return shown ? StartupResult::Running : StartupResult::Failed;
    }
}
