// Store delivery notes (A4, Letter, M1, HQM) for every store of the bench size, each store
// receiving every material on a day of the program's own, timed from the click to the finished
// document, each beside the raw SQL that reads the same rows set-based. The Letter note is also
// built as the dialects other than SQLite and PostgreSQL build it, and its pages compared.
// Run by hand: build/bench/bench_deliverynotes [--dense | --large | --huge] (PostgreSQL too when
// DPX_PG_* are set).
#include "BenchData.h"
#include "BenchReference.h"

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
    std::shared_ptr<PrintCanvas> canvas;
    notePreviewFactory() = [&canvas] {
        canvas = std::make_shared<PrintCanvas>();
        return std::unique_ptr<NotePreview>(std::make_unique<KeptPreview>(canvas));
    };
    const int runs = bench::runs();

    for (const bench::Target& target : bench::targets()) {
        bench::open(target);
        const QByteArray name = target.name.toUtf8();
        // The order table's indexes as the project's schema has them, whatever a run left.
        bench::useOrderIndexes(DBConn(), bench::orderIndexVariants(DBConn()).front());
        Selection selection;
        // The day after the generated data: the notes' delivery orders are this program's own
        // and are removed again, whatever else runs on the data.
        const QString date = bench::lastDay().addDays(1).toString(QStringLiteral("yyyy/MM/dd"));
        selection.orderDate = date;
        selection.stores = bench::stores();
        const QString cleanup =
            QStringLiteral("delete from MATORDER where OrderNo = 'DPX' and OrderDate = ") + QuotDate(date);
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

        bench::QuietNotifier notifier;
        const auto timed = [&](const char* what, const std::function<void()>& work,
                               const QString& referenceSql) {
            const double ms = bench::median(work, runs);
            const QString described = summary(canvas->document());
            const double reference = bench::median([&] { bench::readAll(DBConn(), referenceSql); }, runs);
            bench::reportAgainst(name, what, ms, reference, described);
        };
        timed(
            "A4 (cmdPrintD)", [&] { fmDPX703_cmdPrintD_Click(selection, notifier); },
            noteRowsSql(date, selection.stores, QStringLiteral(" AND o.Qty <> 0")));

        const double letterMs =
            bench::median([&] { fmDPX703_cmdPrintLetter_Click(selection, notifier); }, runs);
        const QString letterDescribed = summary(canvas->document());
        const QStringList letterPages = pageRows(canvas->document());
        const double letterRef = bench::median([&] { letterReference(date, selection.stores); }, runs);
        bench::reportAgainst(name, "Letter (cmdPrintLetter)", letterMs, letterRef, letterDescribed);

        // The same notes with the quantities looked up as the other dialects look them up, as they
        // look up names the join cannot take, and (up to twelve stores) with one query per
        // material and store, as all of them once did.
        const auto letterWith = [&](LetterQuantities::Mode mode, const char* what, int times) {
            PrintCanvas other;
            const double ms = bench::median(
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
                times);
            bench::reportAgainst(name, what, ms, letterRef,
                                 pageRows(other.document()) == letterPages
                                     ? QStringLiteral("same pages")
                                     : QStringLiteral("DIFFERENT pages"));
        };
        letterWith(LetterQuantities::Mode::Joined, "Letter, other dialects (joined)", runs);
        letterWith(LetterQuantities::Mode::Batched, "Letter, other dialects' fallback (batched)", runs);
        if (selection.stores.size() <= 12)
            letterWith(LetterQuantities::Mode::PerRow, "Letter, a query per material and store", 1);

        timed(
            "M1 (cmdPrintA)", [&] { fmDPX703_cmdPrintA_Click(selection, notifier); },
            noteRowsSql(date, selection.stores, QString()));
        Selection morva = selection;
        morva.custApp = QStringLiteral("MORVA");
        timed(
            "HQM (cmdPrintA, CustApp MORVA)", [&] { fmDPX703_cmdPrintA_Click(morva, notifier); },
            noteRowsSql(date, selection.stores, QString()));
        timed(
            "M1 returns (cmdPrintF)", [&] { fmDPX703_cmdPrintF_Click(selection, notifier); },
            noteRowsSql(date, selection.stores, QStringLiteral(" AND o.Qty < 0")));

        DBConn().execute(cleanup);
        DBConnHolder().reset();
    }
    return 0;
}
