// Store delivery notes (A4, Letter, M1, HQM) for every store of the bench size, each store
// receiving every material on a day of the program's own, timed from the click to the laid-out
// document, to the finished PDF (存檔PDF), through the printer path (列印, on a printer that
// writes a PDF file) and streamed to a PDF file as batch mode writes them (notes --pdf), each
// cold (a fresh process) and warm, with its pages and peak resident size.
// The layouts stand beside the raw SQL that reads the same rows set-based. The Letter note is also
// built as the dialects other than SQLite and PostgreSQL build it, and its pages compared.
// Run by hand: build/bench/bench_deliverynotes [--dense | --large | --huge] (PostgreSQL too when
// DPX_PG_* are set).
#include "BenchData.h"
#include "BenchFigures.h"
#include "BenchReference.h"

#include "app/Notifier.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "deliverynotes/DeliveryNotes.h"
#include "deliverynotes/NotePreview.h"
#include "deliverynotes/PrintSOrderLetter.h"
#include "platform/DbConnection.h"
#include "print/PrintCanvas.h"
#include "ui/CanvasPrinter.h"

#include <QApplication>
#include <QPrinter>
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
    // Counted before the pages are walked, which opens packed ones.
    const int packed = doc.packedPages();
    long rows = 0;
    for (const PrintPage& page : doc.pages())
        rows += static_cast<long>(page.rows.size());
    return QStringLiteral("%1 pages, %2 rows").arg(doc.pageCount()).arg(rows) +
           (packed ? QStringLiteral(", %1 held packed").arg(packed) : QString());
}

// The notes' rows of every store in one statement: the delivery orders of the day joined to the
// master, as A4 (quantities not 0), M1 and HQM (all) and the M1 returns (negative) read them.
QString noteRowsSql(const QString& date, const QStringList& stores, const QString& extra)
{
    const bool sqlite = DBConn().driverName() == QLatin1String("QSQLITE");
    return QStringLiteral(
               "SELECT o.StoreID, o.MatName, o.matno, o.Qty, m.matno, m.mattype, m.matunit, m.matprice, "
               "m.remark FROM MATORDER o LEFT JOIN MatList m ON o.MatName = m.MatName "
               "WHERE o.OrderDate = ") +
           QuotStr(date) +
           (sqlite ? QStringLiteral(" AND +o.OrderNo = 'DPX'") : QStringLiteral(" AND o.OrderNo = 'DPX'")) +
           QStringLiteral(" AND o.StoreID") + bench::storeInList(stores) + extra +
           QStringLiteral(" ORDER BY o.StoreID, m.matno");
}

// The Letter note's figures: the material list once, and every store's delivered quantities.
double letterReference(const QString& date, const QStringList& stores)
{
    const bool sqlite = DBConn().driverName() == QLatin1String("QSQLITE");
    return bench::readAll(DBConn(),
                          QStringLiteral("SELECT matno, mattype, matname, matunit, matprice FROM matlist "
                                         "ORDER BY matno")) +
           bench::readAll(DBConn(),
                          QStringLiteral("SELECT StoreID, MatName, Qty FROM MATORDER WHERE OrderDate = ") +
                              QuotStr(date) +
                              (sqlite ? QStringLiteral(" AND +OrderNo = 'DPX'")
                                      : QStringLiteral(" AND OrderNo = 'DPX'")) +
                              QStringLiteral(" AND StoreID") + bench::storeInList(stores) +
                              QStringLiteral(" ORDER BY StoreID, RNo"));
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const int done = bench::configure(argc, argv); done >= 0)
        return done;
    bench::initRun();
    // The program lays its documents out on the paper of the printer chosen.
    CanvasPrinter::installPaperLookup();
    std::shared_ptr<PrintCanvas> canvas;
    notePreviewFactory() = [&canvas] {
        canvas = std::make_shared<PrintCanvas>();
        return std::unique_ptr<NotePreview>(std::make_unique<KeptPreview>(canvas));
    };
    const bool cold = bench::coldRun();
    bench::printHeads("bench_deliverynotes");

    for (const bench::Target& target : bench::targets()) {
        bench::open(target);
        Selection selection;
        // The day after the generated data: the notes' delivery orders are this program's own
        // and are removed again, whatever else runs on the data.
        const QString date = bench::lastDay().addDays(1).toString(QStringLiteral("yyyy/MM/dd"));
        selection.orderDate = date;
        selection.stores = bench::stores();
        const QString cleanup =
            QStringLiteral("delete from MATORDER where OrderNo = 'DPX' and OrderDate = ") + QuotDate(date);
        if (!cold) {
            // The order table's indexes as the project's schema has them, whatever a run left.
            bench::useOrderIndexes(DBConn(), bench::orderIndexVariants(DBConn()).front());
            DBConn().execute(cleanup);
            // Every material for every store, one in ten with quantity 0 (left off A4 and Letter).
            DBConn().execute(
                QStringLiteral(
                    "insert into MATORDER (StoreID, OrderDate, OrderNo, MatNo, MatName, Qty, MatPrice) "
                    "select s.StoreID, ") +
                QuotDate(date) +
                QStringLiteral(", 'DPX', m.MatNo, m.MatName, case when m.MatNo like '%0' then 0 else 3 end, "
                               "m.MatPrice from Store s cross join MatList m where s.StoreID") +
                bench::storeInList(selection.stores));
            if (DBConn().driverName() != QLatin1String("QSQLITE"))
                DBConn().execute(QStringLiteral("ANALYZE MATORDER"));
        }

        bench::QuietNotifier notifier;
        const auto layoutPages = [&] { return canvas ? canvas->pageCount() : 0; };
        // A kind of note laid out, to PDF and through the printer path; the layout beside the
        // raw SQL of its rows. Returns the warm layout's figure.
        const auto note = [&](const QString& key, const QString& what, const std::function<void()>& click,
                              const std::function<double()>& reference) {
            const QString pdf = bench::outputFile(key + QStringLiteral(".pdf"));
            const QString printed = bench::outputFile(key + QStringLiteral("-printed.pdf"));
            const bench::Figure laid = bench::measure(
                target,
                {key + QStringLiteral(".layout"), what + QStringLiteral(", laid out"), click, layoutPages},
                [&](const bench::Figure& warm) {
                    const double ref = bench::median(reference);
                    return bench::against(warm.ms, ref) + QStringLiteral("; ") + summary(canvas->document());
                });
            bench::measure(target,
                           {key + QStringLiteral(".pdf"), what + QStringLiteral(", to PDF (存檔PDF)"),
                            [&] {
                                click();
                                canvas->SavePdf(pdf);
                            },
                            [&] { return bench::pdfPages(pdf); }},
                           [&](const bench::Figure&) { return bench::fileSize(pdf); });
            // The clerk's second wait in the window: the preview already stands, 存檔PDF clicked.
            bench::measure(target,
                           {key + QStringLiteral(".savepdf"),
                            what + QStringLiteral(", 存檔PDF with the preview standing"),
                            [&] { canvas->SavePdf(pdf); },
                            [&] { return bench::pdfPages(pdf); },
                            click},
                           [&](const bench::Figure&) { return bench::fileSize(pdf); });
            CanvasPrinter::PrintResult result = CanvasPrinter::PrintResult::Printed;
            bench::measure(target,
                           {key + QStringLiteral(".printer"), what + QStringLiteral(", printer path (列印)"),
                            [&] {
                                click();
                                // The preview window's printer, made with the window; its setup
                                // prints to a file as the offscreen printer.
                                CanvasPrinter printer(*canvas);
                                printer.printerSetup().setOutputFileName(printed);
                                result = printer.PrintDocument();
                            },
                            [&] { return bench::pdfPages(printed); }},
                           [&](const bench::Figure&) {
                               return bench::fileSize(printed) +
                                      (result == CanvasPrinter::PrintResult::Printed
                                           ? QString()
                                           : QStringLiteral(", NOT PRINTED (%1)").arg(int(result)));
                           });
            // Batch mode's notes --pdf: every page written as soon as it is laid out.
            const QString streamed = bench::outputFile(key + QStringLiteral("-streamed.pdf"));
            bool written = false;
            bool empty = false;
            bench::measure(target,
                           {key + QStringLiteral(".stream"),
                            what + QStringLiteral(", streamed to PDF (batch notes --pdf)"),
                            [&] {
                                const NotePreviewFactory kept = notePreviewFactory();
                                notePreviewFactory() = [&] {
                                    return std::unique_ptr<NotePreview>(
                                        std::make_unique<PdfNotePreview>(streamed, written, empty));
                                };
                                click();
                                notePreviewFactory() = kept;
                            },
                            [&] { return bench::pdfPages(streamed); }},
                           [&](const bench::Figure&) {
                               return bench::fileSize(streamed) +
                                      (written ? QString() : QStringLiteral(", NOT WRITTEN"));
                           });
            return laid;
        };
        const auto rowsOf = [&](const QString& extra) {
            const QString sql = noteRowsSql(date, selection.stores, extra);
            return [sql] { return bench::readAll(DBConn(), sql); };
        };

        note(
            QStringLiteral("a4"), QStringLiteral("A4 notes (cmdPrintD)"),
            [&] { fmDPX703_cmdPrintD_Click(selection, notifier); },
            rowsOf(QStringLiteral(" AND o.Qty <> 0")));

        note(
            QStringLiteral("letter"), QStringLiteral("Letter notes (cmdPrintLetter)"),
            [&] { fmDPX703_cmdPrintLetter_Click(selection, notifier); },
            [&] { return letterReference(date, selection.stores); });
        // The canvas keeps the last Letter notes; a cold run has none and compares nothing.
        const QStringList letterPages = canvas ? pageRows(canvas->document()) : QStringList();

        // The same notes with the quantities looked up as the other dialects look them up, as they
        // look up names the join cannot take, and (up to twelve stores) with one query per
        // material and store, as all of them once did.
        PrintCanvas other;
        const auto letterWith = [&](LetterQuantities::Mode mode, const QString& key, const QString& what,
                                    int times) {
            bench::measure(
                target,
                {key,
                 what,
                 [&] {
                     other.setPrinterName(selection.m1Printer);
                     other.setMarginTop(700);
                     other.setMarginBottom(600);
                     other.setFontName(QStringLiteral("細明體"));
                     other.StartDocument();
                     bool first = true;
                     for (const QString& store : selection.stores) {
                         if (!first)
                             other.BreakPage();
                         first = false;
                         PrintSOrderLetter(other, selection, date, selection.matTypes, store, mode);
                     }
                     other.EndDocument();
                 },
                 [&] { return other.pageCount(); },
                 {},
                 {},
                 times},
                [&](const bench::Figure& warm) {
                    const double ref = bench::median([&] { letterReference(date, selection.stores); });
                    return bench::against(warm.ms, ref) + QStringLiteral("; ") +
                           (pageRows(other.document()) == letterPages ? QStringLiteral("same pages")
                                                                      : QStringLiteral("DIFFERENT pages"));
                });
        };
        letterWith(LetterQuantities::Mode::Joined, QStringLiteral("letter.joined"),
                   QStringLiteral("Letter, other dialects (joined), laid out"), 0);
        letterWith(LetterQuantities::Mode::Batched, QStringLiteral("letter.batched"),
                   QStringLiteral("Letter, other dialects' fallback (batched), laid out"), 0);
        if (selection.stores.size() <= 12)
            letterWith(LetterQuantities::Mode::PerRow, QStringLiteral("letter.perrow"),
                       QStringLiteral("Letter, a query per material and store, laid out"), 1);

        note(
            QStringLiteral("m1"), QStringLiteral("M1 notes (cmdPrintA)"),
            [&] { fmDPX703_cmdPrintA_Click(selection, notifier); }, rowsOf(QString()));
        Selection morva = selection;
        morva.custApp = QStringLiteral("MORVA");
        note(
            QStringLiteral("hqm"), QStringLiteral("HQM notes (cmdPrintA, CustApp MORVA)"),
            [&] { fmDPX703_cmdPrintA_Click(morva, notifier); }, rowsOf(QString()));
        const auto returnsRef = rowsOf(QStringLiteral(" AND o.Qty < 0"));
        bench::measure(target,
                       {QStringLiteral("returns.layout"),
                        QStringLiteral("M1 return notes (cmdPrintF), laid out"),
                        [&] { fmDPX703_cmdPrintF_Click(selection, notifier); }, layoutPages},
                       [&](const bench::Figure& warm) {
                           return bench::against(warm.ms, bench::median(returnsRef)) + QStringLiteral("; ") +
                                  summary(canvas->document());
                       });

        if (!cold)
            DBConn().execute(cleanup);
        DBConnHolder().reset();
    }
    return bench::finish();
}
