/*
 * Times bench steps and prints one line per step with cold and warm figures. In the bench's own
 * process, measure() starts the bench program again for each step with the size options plus
 * --target and --one, reads the child's tab-separated "cold" line, then runs the step once untimed
 * and the warm runs here and prints the median with the peak resident sizes. In the child,
 * coldRun() is true: measure() skips every other step and runs its own once through
 * runColdAndEnd(), which prints and ends the process at once, so finish() is reached there only
 * when no step matched. Peak memory comes from Linux's /proc/self files: resetPeak() clears the
 * high-water mark that peakKiB() reads.
 */
#include "BenchFigures.h"

#include "db/Connection.h"
#include "platform/DbConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

std::unique_ptr<QTemporaryDir>& outputDir()
{
    // Made on the first outputFile() call and removed with the process, or by runColdAndEnd()
    // before it exits.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

long statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmRSS:   123456 kB" gives 123456; an unreadable file or an absent field
    // gives 0.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return 0;
}

QString number(double ms)
{
    // A negative time is a figure that was not taken, shown as "failed".
    return ms < 0 ? QStringLiteral("failed") : QString::number(ms, 'f', 1);
}

QString megabytes(long kib)
{
    // Rounds to the nearest MB, so 1536 KiB gives (1536 + 512) / 1024 = 2; 0, as peakKiB() gives
    // where it cannot read, shows "-".
    return kib > 0 ? QString::number((kib + 512) / 1024) : QStringLiteral("-");
}

// The first cold run tells how much a fresh process holds before its call.
bool& startTold()
{
    // Set on the first cold figure read, so each bench process states the baseline only once.
    static bool told = false;
    return told;
}

// A cold run's line: "cold <key> <ms> <peak KiB> <pages> <resident KiB before the call>".
bench::Figure coldFigure(const bench::Target& target, const bench::Step& step)
{
    QProcess child;
    // The child's standard error passes straight through; only its standard output is kept, to be
    // parsed.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                bench::sizeOptions() +
                    QStringList{QStringLiteral("--target"), target.name, QStringLiteral("--one"), step.key});
    bench::Figure cold;
    // Waits without a time limit; a child that crashes or exits non-zero leaves the default
    // Figure, whose ms of -1 prints as "failed".
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return cold;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // Anything else the child prints is skipped: only a line of six tab-separated fields
        // starting "cold" with this step's key counts.
        if (fields.size() != 6 || fields[0] != "cold" || QString::fromUtf8(fields[1]) != step.key)
            continue;
        cold.ms = fields[2].toDouble();
        // A cold figure is a single run, so its slowest is its time.
        cold.slowest = cold.ms;
        cold.peakKiB = fields[3].toLong();
        cold.pages = fields[4].toInt();
        cold.runs = 1;
        if (!startTold()) {
            startTold() = true;
            std::printf("%-10s (a fresh process holds %s MB before its first call)\n",
                        target.name.toUtf8().constData(), megabytes(fields[5].toLong()).toUtf8().constData());
        }
    }
    return cold;
}

[[noreturn]] void runColdAndEnd(const bench::Step& step)
{
    // prepare() runs before the baseline and the peak reset, so its own memory and time are not
    // counted.
    if (step.prepare)
        step.prepare();
    const long before = statusKiB("VmRSS:");
    bench::resetPeak();
    QElapsedTimer timer;
    timer.start();
    step.work();
    const double ms = timer.nsecsElapsed() / 1e6;
    const long peak = bench::peakKiB();
    const int pages = step.pages ? step.pages() : -1;
    // Fields in the order coldFigure() parses them: key, ms, peak KiB, pages, resident KiB before
    // the call.
    std::printf("cold\t%s\t%.3f\t%ld\t%d\t%ld\n", step.key.toUtf8().constData(), ms, peak, pages, before);
    std::fflush(stdout);
    // Nothing else of the process matters any more: the connection is closed as a clerk's would
    // be, the output files go, and nothing waits for the rest of the teardown.
    DBConnHolder().reset();
    outputDir().reset();
    // _Exit skips destructors and exit handlers, which is why the connection and output folder are
    // released explicitly just above.
    std::_Exit(0);
}

} // namespace

bool bench::coldRun()
{
    return !oneStep().isEmpty();
}

void bench::printHeads(const char* bench, int warmRuns)
{
    // A cold run prints no heads, since its parent parses its standard output.
    if (coldRun())
        return;
    std::printf("%s: cold = the first call in a fresh process, warm = the median of %d later calls; "
                "peak = the peak resident size (MB) while it ran\n",
                bench, warmRuns > 0 ? warmRuns : runs());
    std::printf("%-10s %-24s %9s %5s %9s %5s %6s  %s\n", "target", "step (--one)", "cold ms", "peak",
                "warm ms", "peak", "pages", "what: beside it");
    std::fflush(stdout);
}

bench::Figure bench::measure(const Target& target, const Step& step,
                             const std::function<QString(const Figure&)>& beside)
{
    if (coldRun()) {
        if (oneStep() == step.key)
            runColdAndEnd(step);
        return Figure();
    }
    // DPX_BENCH_STEPS: the steps to time, by keys or their starts ("a4.,hqm.stream"); a chain-sized
    // run of every step takes an hour.
    if (const QString wanted = qEnvironmentVariable("DPX_BENCH_STEPS"); !wanted.isEmpty()) {
        const QStringList starts = wanted.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // A key matches when it starts with any listed part, so "a4." selects "a4.pdf"; an
        // unselected step returns a default Figure and prints nothing.
        if (std::none_of(starts.begin(), starts.end(), [&](const QString& s) { return step.key.startsWith(s); }))
            return Figure();
    }
    const Figure cold = coldFigure(target, step);

    // With null pointers the run only warms up; otherwise prepare() and tidy() stay outside the
    // timer, the peak is the highest over all runs and the pages are those of the last run.
    const auto once = [&](Figure* figure, std::vector<double>* times) {
        if (step.prepare)
            step.prepare();
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        step.work();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (figure) {
            times->push_back(ms);
            figure->peakKiB = std::max(figure->peakKiB, peakKiB());
            figure->pages = step.pages ? step.pages() : -1;
        }
        if (step.tidy)
            step.tidy();
    };
    // One run first, untimed: what a working day has in its caches, fonts and the server's plans.
    once(nullptr, nullptr);
    Figure warm;
    std::vector<double> times;
    const int count = step.runs > 0 ? step.runs : runs();
    for (int i = 0; i < count; ++i)
        once(&warm, &times);
    std::sort(times.begin(), times.end());
    // The middle of the sorted times: with 3 runs index 1, with 4 runs index 2, the upper of the
    // two middle ones; count is at least 1, so times is never empty.
    warm.ms = times[times.size() / 2];
    warm.slowest = times.back();
    warm.runs = count;

    QString note = beside ? beside(warm) : QString();
    // A page count that differs between the cold and warm runs is noted, but only when the cold
    // run gave a figure.
    if (cold.ms >= 0 && cold.pages != warm.pages)
        note += QStringLiteral(" (the cold run made %1 pages)").arg(cold.pages);
    std::printf("%-10s %-24s %9s %5s %9s %5s %6s  %s%s\n", target.name.toUtf8().constData(),
                step.key.toUtf8().constData(), number(cold.ms).toUtf8().constData(),
                megabytes(cold.peakKiB).toUtf8().constData(), number(warm.ms).toUtf8().constData(),
                megabytes(warm.peakKiB).toUtf8().constData(),
                warm.pages >= 0 ? QByteArray::number(warm.pages).constData() : "",
                (note.isEmpty() ? step.what : step.what + QStringLiteral(": ") + note).toUtf8().constData(),
                durable(target.name) ? "" : "  [not durable]");
    std::fflush(stdout);
    return warm;
}

int bench::finish()
{
    if (!coldRun())
        return 0;
    // In a cold process, reaching here means no measure() call had the --one key, so nothing was
    // timed.
    std::fprintf(stderr, "no step %s on this target and size\n", oneStep().toUtf8().constData());
    return 1;
}

QString bench::outputFile(const QString& name)
{
    // QTemporaryDir replaces the XXXXXX with a unique part and removes the folder when destroyed.
    if (!outputDir())
        outputDir() =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/dpx-bench-out-XXXXXX"));
    return outputDir()->filePath(name);
}

int bench::pdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    // Every page object names its type; the page tree's "/Type /Pages" does not count.
    int pages = 0;
    // Each "/Type /Page" is counted unless the character after its 11 characters is "s", which
    // leaves "/Type /Pages" out; a file that cannot be opened gives -1.
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s")
            ++pages;
    return pages;
}

QString bench::fileSize(const QString& path)
{
    // 1,572,864 bytes give "1.5 MB".
    return QStringLiteral("%1 MB").arg(QFileInfo(path).size() / 1048576.0, 0, 'f', 1);
}

void bench::resetPeak()
{
    // Writing "5" to clear_refs on Linux resets the VmHWM that peakKiB() reads; where the file
    // cannot be opened nothing happens.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

long bench::peakKiB()
{
    return statusKiB("VmHWM:");
}
