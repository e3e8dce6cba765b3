#include "app/ErrorLog.h"
#include "app/Startup.h"
#include "app/globals.h"
#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "db/Connection.h"
#include "db/DatabaseStages.h"
#include "dialogs/frmSure.h"
#include "mainwin/fmDPX703.h"
#include "platform/FontFallback.h"
#include "platform/ProcessHeap.h"
#include "platform/QtTranslations.h"
#include "platform/SingleInstance.h"
#include "ui/CanvasPrinter.h"
#include "ui/FormPlacement.h"
#include "ui/MainForm.h"
#include "ui/QtUiServices.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    prepareProcessHeap();
    routeDriverNoiseToTraceLog();
    // Documents are laid out on the paper of the printer chosen, in batch mode as in the window.
    CanvasPrinter::installPaperLookup();
    // A batch run opens no window and may run beside one: it never reaches the instance lock.
    if (BatchOptions::requested(argc, argv))
        return batchMain(argc, argv);

    QApplication application(argc, argv);
    installWidgetUi();
    installFontFallbacks();
    installQtTranslations();
    SingleInstance instance(app::programName() + QLatin1Char('-') + qEnvironmentVariable("USER"));

    connectionHooks().showNetworkDown = [](const QString& text) {
        frmSure sure;
        sure.ShowMsg(text, QString(), QStringLiteral("N"));
    };

    std::unique_ptr<fmDPX703> window;
    StartupStages stages = databaseStartupStages();
    stages.createMainWindow = [&window]() -> QObject* {
        window = std::make_unique<fmDPX703>();
        MainForm = window.get();
        return window.get();
    };
    stages.placeMainWindow = [&window](QObject*) { PlaceFormBottomRight(window.get()); };
    stages.showMainWindow = [&window](QObject*) {
        window->showPlaced();
        window->Form_Load();
    };
    if (Main(stages, instance) != StartupResult::Running)
        return 0;
    return MainForm ? application.exec() : 0;
}
