#include "app/Startup.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/MsgCatalogue.h"
#include "db/Params.h"
#include "db/Rights.h"
#include "dialogs/frmSure.h"
#include "platform/FontFallback.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <memory>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    installFontFallbacks();
    SingleInstance instance(app::programName() + QLatin1Char('-') + qEnvironmentVariable("USER"));

    connectionHooks().showNetworkDown = [](const QString& text) {
        frmSure sure;
        sure.ShowMsg(text, QString(), QStringLiteral("N"));
    };

    // Until the main window arrives, a plain window shows that start-up got past the rights check.
    std::unique_ptr<QMainWindow> window;
    StartupStages stages;
    stages.initMsgDB = [] { InitMsgDB(); };
    stages.initConnection = [] {
        bool programEnds = false;
        basADODB_InitGCNT(&programEnds);
        return !programEnds;
    };
    stages.initDPX = [] { InitDPX(); };
    stages.createMainWindow = [&window]() -> QWidget* {
        window = std::make_unique<QMainWindow>();
        window->setWindowTitle(QString::fromUtf16(app::Title));
        window->setCentralWidget(new QLabel(QString::fromUtf16(app::Title), window.get()));
        window->resize(800, 600);
        return window.get();
    };
    stages.setRight = [](const QString& programName, QString& reason, QWidget* mainForm) {
        return SetRight(programName, reason, mainForm);
    };
    stages.localMsg = [](const QString& messageId) { return LocalMsg(messageId); };
    stages.showMainWindow = [](QWidget* mainForm) {
        if (mainForm)
            mainForm->show();
    };
    if (Main(stages, instance) != StartupResult::Running)
        return 0;
    return MainForm ? application.exec() : 0;
}
