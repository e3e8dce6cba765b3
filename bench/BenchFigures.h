#pragma once

#include "BenchData.h"

#include <QString>
#include <functional>

/**
 * Cold and warm figures of what the clerk waits for. A cold figure is the first call in a fresh
 * process: the bench starts itself again with --one KEY, and that process opens the database,
 * times the one step once and prints it. A warm figure is the median of later calls in the
 * bench's own process. Each stands beside the peak resident size while it ran.
 */
namespace bench
{

/** One figure: milliseconds, the peak resident size while it ran, the pages it made. */
struct Figure {
    double ms = -1;      // below 0: not timed (a cold run that failed)
    double slowest = -1; // the slowest of the warm runs
    long peakKiB = 0;    // the highest of the runs'
    int pages = -1;      // below 0: the step makes no pages
    int runs = 0;
};

/** A step as the clerk waits for it: what is timed and what each run needs around it. */
struct Step {
    QString key;                   // names the step for --one, as "a4.pdf"
    QString what;                  // the line's text
    std::function<void()> work;    // timed
    std::function<int()> pages;    // the pages the run made, read after it; none: no pages column
    std::function<void()> prepare; // untimed, before every run, the cold one too
    std::function<void()> tidy;    // untimed, after every run
    int runs = 0;                  // warm runs timed; 0: runs()
};

/** Whether this process is a cold run (--one): what a bench writes to set up is its own run's. */
bool coldRun();

/** The column heads of the lines measure() prints; \a runs: the warm runs when not runs(). */
void printHeads(const char* bench, int runs = 0);

/**
 * Times \a step on \a target, cold in a fresh process and warm here, and prints its line with
 * \a beside (given the warm figure; not asked in a cold run). In the cold run of another step it
 * does nothing; in the cold run of this step it times one run, prints it and ends the process.
 * Returns the warm figure.
 */
Figure measure(const Target& target, const Step& step,
               const std::function<QString(const Figure&)>& beside = {});

/** A bench's exit status: 0, or 1 for a cold run whose step never came (said why). */
int finish();

/** A file in this process's own temporary folder, which goes with the process. */
QString outputFile(const QString& name);
/** The pages of the PDF file \a path, counted in the file. */
int pdfPages(const QString& path);
/** "1.2 MB": the size of the file \a path. */
QString fileSize(const QString& path);

/** Starts the peak resident size afresh (Linux), so the next peakKiB() is the peak since. */
void resetPeak();
/** The peak resident size since resetPeak() or the start, in KiB; 0 where it cannot be read. */
long peakKiB();

} // namespace bench
