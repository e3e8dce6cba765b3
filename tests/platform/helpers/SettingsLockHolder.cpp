// Holds the lock file named by its argument in the settings store (DPX_SETTINGS_DIR) as a program
// of the suite would, says "held" and keeps it until killed or until its standard input ends.

#include "platform/Failure.h"
#include "platform/SettingsStore.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings-lock-holder LOCKNAME\n");
        return 2;
    }
    try {
        settings::LockFile hold(QString::fromLocal8Bit(argv[1]));
        std::printf("held\n");
        std::fflush(stdout);
        char c;
        while (::read(STDIN_FILENO, &c, 1) > 0) {
        }
    } catch (const Failure& f) {
        std::fprintf(stderr, "%s\n", f.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
