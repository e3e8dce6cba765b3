// Store delivery notes (A4, Letter, M1, HQM) for 12 stores x 2,000 materials over a year of
// orders, timed from the click to the finished document. The Letter note is also built with one
// quantity query per material and store, and its pages compared with the per-store lookup.
// Run by hand: build/bench/bench_deliverynotes (PostgreSQL too when DPX_PG_* are set).
#include "BenchData.h"

#include "app/Notifier.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "deliverynotes/DeliveryNotes.h"
#include "deliverynotes/NotePreview.h"
#include "deliverynotes/PrintSOrderLetter.h"
#include "platform/DbConnection.h"
#include "print/PrintCanvas.h"

#include <QApplication>
#include <cstdio>
#include <functional>
#include <memory>

namespace
{

// Keeps the canvas of the last run for reading; shows nothing.
class KeptPreview : public NotePreview
{
public:
    explicit KeptPreview(std::shared_ptr<PrintCanvas> canvas) : m_canvas(std::move(canvas)) {}
    PrintCanvas& vsp() override { return *m_canvas; }
    void show() override {}

private:
    std::shared_ptr<PrintCanvas> m_canvas;
};


QStringList pageRows(const PrintDocumentModel& doc)
{
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        out << QStringLiteral("page %1").arg(p + 1);
        for (const PrintRow& row : doc.page(p).rows) {
            QStringList cells;
            for (const PrintCell& cell : row.cells)
                cells << cell.text;
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

QString summary(const PrintDocumentModel& doc)
{
    long rows = 0;
    for (const PrintPage& page : doc.pages())
        rows += static_cast<long>(page.rows.size());
    return QStringLiteral("%1 pages, %2 rows").arg(doc.pageCount()).arg(rows);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!bench::configure(argc, argv))
        return 1;
    bench::initRun();
    std::shared_ptr<PrintCanvas> canvas;
    notePreviewFactory() = [&canvas] {
        canvas = std::make_shared<PrintCanvas>();
        return std::unique_ptr<NotePreview>(std::make_unique<KeptPreview>(canvas));
    };

    for (const bench::Target& target : bench::targets()) {
        bench::open(target);
        const QByteArray name = target.name.toUtf8();
        Selection selection;
        // The day after the generated year: the notes' delivery orders are this program's own
        // and are removed again, whatever else runs on the data.
        const QString date = bench::lastDay().addDays(1).toString(QStringLiteral("yyyy/MM/dd"));
        selection.orderDate = date;
        selection.stores = bench::stores();
        const QString cleanup =
            QStringLiteral("delete from MATORDER where OrderNo = 'DPX' and OrderDate = ") + QuotDate(date);
        DBConn().execute(cleanup);
        QStringList storeLiterals;
        for (const QString& s : selection.stores)
            storeLiterals << QuotStr(s);
        // Every material for every store, one in ten with quantity 0 (left off A4 and Letter).
        DBConn().execute(
            QStringLiteral(
                "insert into MATORDER (StoreID, OrderDate, OrderNo, MatNo, MatName, Qty, MatPrice) "
                "select s.StoreID, ") +
            QuotDate(date) +
            QStringLiteral(", 'DPX', m.MatNo, m.MatName, case when m.MatNo like '%0' then 0 else 3 end, "
                           "m.MatPrice from Store s cross join MatList m where s.StoreID in (") +
            storeLiterals.join(QLatin1Char(',')) + QStringLiteral(")"));

        bench::QuietNotifier notifier;
        // The work is timed first, then its document described.
        auto timed = [&](const char* what, const std::function<void()>& work) {
            const double ms = bench::millis(work);
            bench::report(name, what, ms, summary(canvas->document()));
        };
        timed("A4 (cmdPrintD)", [&] { fmDPX703_cmdPrintD_Click(selection, notifier); });
        timed("Letter (cmdPrintLetter, per store)",
              [&] { fmDPX703_cmdPrintLetter_Click(selection, notifier); });
        const QStringList perStore = pageRows(canvas->document());

        // The same notes with one quantity query per material and store.
        PrintCanvas perRow;
        const double perRowMs = bench::millis([&] {
            perRow.setPrinterName(selection.m1Printer);
            perRow.setMarginTop(700);
            perRow.setMarginBottom(600);
            perRow.setFontName(QStringLiteral("細明體"));
            perRow.StartDocument();
            bool first = true;
            for (const QString& store : selection.stores) {
                if (!first)
                    perRow.BreakPage();
                first = false;
                PrintSOrderLetter(perRow, selection, date, selection.matTypes, store,
                                  LetterQuantities::Mode::PerRow);
            }
            perRow.EndDocument();
        });
        bench::report(name, "Letter, per-row quantity queries", perRowMs,
               pageRows(perRow.document()) == perStore ? QStringLiteral("same pages as per store")
                                                       : QStringLiteral("DIFFERENT pages"));

        timed("M1 (cmdPrintA)", [&] { fmDPX703_cmdPrintA_Click(selection, notifier); });
        Selection morva = selection;
        morva.custApp = QStringLiteral("MORVA");
        timed("HQM (cmdPrintA, CustApp MORVA)", [&] { fmDPX703_cmdPrintA_Click(morva, notifier); });
        timed("M1 returns (cmdPrintF)", [&] { fmDPX703_cmdPrintF_Click(selection, notifier); });

        DBConn().execute(cleanup);
        DBConnHolder().reset();
    }
    return 0;
}
