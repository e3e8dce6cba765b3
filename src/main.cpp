#include "app/Startup.h"
#include "app/globals.h"
#include "platform/FontFallback.h"
#include "platform/SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    installFontFallbacks();
    SingleInstance instance(app::programName() + QLatin1Char('-') + qEnvironmentVariable("USER"));
    StartupStages stages;
    if (Main(stages, instance) != StartupResult::Running)
        return 0;
    return MainForm ? application.exec() : 0;
}
