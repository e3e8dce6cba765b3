#include "print/PrintCanvas.h"
#include "support/NumberedPages.h"
#include "ui/CanvasPrinter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace
{

bool run(const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    QProcess process;
    process.start(path, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A queue a case may pause, stop accepting or remove; gone again at the end of the case.
struct TestQueue {
    QString name;
    bool made = false;
    explicit TestQueue(const QString& what)
        : name(QStringLiteral("DPX-TEST-%1-%2").arg(what).arg(QCoreApplication::applicationPid()))
    {
        made = run(QStringLiteral("lpadmin"),
                   {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                    QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")});
    }
    ~TestQueue() { run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name}); }
};

struct Refusal {
    const char* what;
    const char* program; // run on the queue after the canvas chose it
    const char* argument;
    CanvasPrinter::PrintResult result;
    const char* message;
};

// A printer that cannot take the job now is named in a clear message and nothing is printed: a
// queue paused, one that refuses jobs, and one removed after the clerk chose it (a QPrinter would
// quietly print on another printer).
TEST(SpoolerRefusal, APrinterThatCannotTakeTheJobIsNamedAndNothingPrints)
{
    const Refusal cases[] = {
        {"paused", "cupsdisable", "", CanvasPrinter::PrintResult::PrinterStopped, "已暫停或發生錯誤"},
        {"rejecting", "cupsreject", "", CanvasPrinter::PrintResult::PrinterRefuses, "目前不接受列印工作"},
        {"gone", "lpadmin", "-x", CanvasPrinter::PrintResult::PrinterGone, "請按「指定印表機」重新選擇"},
    };
    PrintCanvas canvas;
    drawNumberedPages(canvas, 1);
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        TestQueue queue(QString::fromLatin1(c.what));
        if (!queue.made)
            GTEST_SKIP() << "no CUPS to add a queue to (lpadmin)";
        canvas.setPrinterName(queue.name);
        CanvasPrinter printer(canvas);
        printer.printerSetup();
        QStringList arguments;
        if (*c.argument)
            arguments << QString::fromLatin1(c.argument);
        ASSERT_TRUE(run(QString::fromLatin1(c.program), arguments << queue.name));
        EXPECT_EQ(printer.PrintDocument(), c.result);
        EXPECT_EQ(printer.lastPrinter(), queue.name);
        const QString text = CanvasPrinter::refusalText(c.result, queue.name);
        EXPECT_TRUE(text.contains(queue.name) && text.contains(QString::fromUtf8(c.message)))
            << text.toStdString();
    }
}

} // namespace
