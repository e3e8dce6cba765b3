#pragma once

#include <QStringList>

class BatchConsole;

/**
 * A batch run from its arguments ("--batch COMMAND [OPTIONS]", without the program name): the
 * options, the same sign-in as the window (without the window's single-instance lock), the
 * selection, the command. Returns the exit status: 0 done, 1 refused or nothing to do, 2 failed
 * (a failure is in the error log as usual).
 */
int runBatch(const QStringList& arguments, BatchConsole& console);

/** The process entry of a batch run: an application that opens no window, then runBatch. */
int batchMain(int argc, char** argv);
