// The worksheet of one day: built to a painted grid (the real view attached, columns fitted, one
// paint through grab() off screen), saved for the first time and saved again. Beside each figure
// stands the same work done by raw set-based SQL on the same database in the same run, and the
// ratio. Medians of three runs.
// Run by hand: build/bench/bench_worksheet [--dense | --large] (PostgreSQL too when DPX_PG_* are set).
#include "BenchData.h"

#include "app/NumberText.h"
#include "app/Notifier.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "mainwin/WorksheetView.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlError>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr int Runs = 3;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString ratio(double ms, double reference)
{
    return QStringLiteral("ref %1 ms, x%2").arg(reference, 0, 'f', 1).arg(ms / reference, 0, 'f', 2);
}

long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

bool isPg()
{
    return DBConn().driverName() == QLatin1String("QPSQL");
}

QSqlQuery prepared(const QString& sql)
{
    QSqlQuery q(DBConn().database());
    if (!q.prepare(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    return q;
}

void run(QSqlQuery& q)
{
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

// A PostgreSQL array literal of texts.
QString pgArray(const QStringList& items)
{
    QString out = QStringLiteral("{");
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        QString item = items[i];
        item.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        out += QLatin1Char('"') + item + QLatin1Char('"');
    }
    return out + QLatin1Char('}');
}

/** The day's lines as the bench saves them: one per store and material, the quantities it typed. */
struct Lines {
    QStringList store, name, qty, price;
};

Lines linesOf(const WorksheetModel& sheet)
{
    Lines l;
    for (int k = 1; k <= sheet.storeCount(); ++k)
        for (int r = 1; r <= sheet.lastRow(); ++r) {
            l.store << sheet.text(0, WorksheetModel::qtyCol(k));
            l.name << sheet.text(r, WorksheetModel::MatNameCol);
            l.qty << NumText(NumVal(sheet.text(r, WorksheetModel::sendCol(k))));
            l.price << NumText(NumVal(sheet.text(r, sheet.priceCol())));
        }
    return l;
}

QString storeList(const QStringList& stores)
{
    QStringList literals;
    for (const QString& s : stores)
        literals << QuotStr(s);
    return literals.join(QLatin1Char(','));
}

// The reads of a build: the materials, then every order and saved line of the chosen stores.
void referenceBuild(const Selection& selection, const QString& date)
{
    long n = 0;
    auto materials = DBConn().openRecordSet(
        QStringLiteral("select MatNo, MatName, MatUnit, MatPrice from MatList order by MatType, MatNo"));
    for (; !materials->eof(); materials->moveNext())
        n += materials->value(3).isValid();
    auto orders = DBConn().openRecordSet(
        QStringLiteral("select StoreID, MatName, Qty, remark, OrderNo, matprice, RNo from MatOrder where OrderDate = ") +
        QuotDate(date) + QStringLiteral(" and StoreID in (") + storeList(selection.stores) + QStringLiteral(")"));
    for (; !orders->eof(); orders->moveNext())
        n += orders->value(2).isValid();
}

// A save's own reads: the stored lines of the stores and the material numbers.
void referenceSaveReads(const Selection& selection, const QString& date)
{
    auto stored = DBConn().openRecordSet(
        QStringLiteral("select RNo, StoreID, MatName, Qty from MATORDER where OrderDate = ") + QuotDate(date) +
        QStringLiteral(" and OrderNo = 'DPX' and StoreID in (") + storeList(selection.stores) + QStringLiteral(")"));
    for (; !stored->eof(); stored->moveNext()) {
    }
    auto materials = DBConn().openRecordSet(QStringLiteral("select MatName, MatNo, MatPrice from MatList"));
    for (; !materials->eof(); materials->moveNext()) {
    }
}

QStringList storedRNos(const Selection& selection, const QString& date, const Lines& lines)
{
    QHash<QString, QString> rno;
    auto rs = DBConn().openRecordSet(
        QStringLiteral("select RNo, StoreID, MatName from MATORDER where OrderDate = ") + QuotDate(date) +
        QStringLiteral(" and OrderNo = 'DPX' and StoreID in (") + storeList(selection.stores) + QStringLiteral(")"));
    for (; !rs->eof(); rs->moveNext())
        rno.insert(rs->text(1) + QLatin1Char('\t') + rs->text(2), rs->text(0));
    QStringList out;
    for (qsizetype i = 0; i < lines.name.size(); ++i)
        out << rno.value(lines.store[i] + QLatin1Char('\t') + lines.name[i]);
    return out;
}

// A first save by set-based SQL: every line inserted with both time stamps.
void referenceInsert(const Selection& selection, const QString& date, const Lines& lines)
{
    DbConnection& db = DBConn();
    db.beginTrans();
    referenceSaveReads(selection, date);
    if (isPg()) {
        QSqlQuery q = prepared(
            QStringLiteral("INSERT INTO MATORDER (StoreID, OrderDate, OrderNo, MatNo, MatName, Qty, MatPrice, Remark, "
                           "FileDate, UpdDate) SELECT v.s, ") +
            QuotDate(date) +
            QStringLiteral(", 'DPX', '', v.m, v.q, v.p, '', now(), now() FROM unnest(?::text[], ?::text[], "
                           "?::numeric[], ?::numeric[]) AS v(s, m, q, p)"));
        q.addBindValue(pgArray(lines.store));
        q.addBindValue(pgArray(lines.name));
        q.addBindValue(pgArray(lines.qty));
        q.addBindValue(pgArray(lines.price));
        run(q);
    } else {
        QSqlQuery q = prepared(
            QStringLiteral("INSERT INTO MATORDER (StoreID, OrderDate, OrderNo, MatNo, MatName, Qty, MatPrice, Remark, "
                           "FileDate, UpdDate) VALUES (?, ") +
            QuotDate(date) + QStringLiteral(", 'DPX', '', ?, ?, ?, '', ") + NowFunc + QStringLiteral(", ") + NowFunc +
            QStringLiteral(")"));
        for (qsizetype i = 0; i < lines.name.size(); ++i) {
            q.bindValue(0, lines.store[i]);
            q.bindValue(1, lines.name[i]);
            q.bindValue(2, lines.qty[i]);
            q.bindValue(3, lines.price[i]);
            run(q);
        }
    }
    db.commitTrans();
}

// A second save by set-based SQL: every line updated by its row number.
void referenceUpdate(const Selection& selection, const QString& date, const Lines& lines)
{
    DbConnection& db = DBConn();
    db.beginTrans();
    referenceSaveReads(selection, date);
    const QStringList rnos = storedRNos(selection, date, lines);
    if (isPg()) {
        QSqlQuery q = prepared(QStringLiteral(
            "UPDATE MATORDER SET Qty = v.q, MatPrice = v.p, UpdDate = now() FROM unnest(?::integer[], "
            "?::numeric[], ?::numeric[]) AS v(r, q, p) WHERE MATORDER.RNo = v.r"));
        q.addBindValue(pgArray(rnos));
        q.addBindValue(pgArray(lines.qty));
        q.addBindValue(pgArray(lines.price));
        run(q);
    } else {
        QSqlQuery q = prepared(QStringLiteral("UPDATE MATORDER SET Qty = ?, MatPrice = ?, UpdDate = ") + NowFunc +
                               QStringLiteral(" WHERE RNo = ?"));
        for (qsizetype i = 0; i < rnos.size(); ++i) {
            q.bindValue(0, lines.qty[i]);
            q.bindValue(1, lines.price[i]);
            q.bindValue(2, rnos[i]);
            run(q);
        }
    }
    db.commitTrans();
}

void typeQuantities(WorksheetModel& sheet)
{
    for (int r = 1; r <= sheet.lastRow(); ++r)
        for (int k = 1; k <= sheet.storeCount(); ++k)
            sheet.setText(r, WorksheetModel::sendCol(k), QString::number((r + k) % 40 + 1));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!bench::configure(argc, argv))
        return 1;
    bench::initRun();
    for (const bench::Target& target : bench::targets()) {
        bench::open(target);
        const QByteArray name = target.name.toUtf8();
        Selection selection = bench::daySelection();
        const QString date = DBDateSave(selection.orderDate);
        const QString cleanup =
            QStringLiteral("delete from MATORDER where OrderNo = 'DPX' and OrderDate = ") + QuotDate(date);
        DBConn().execute(cleanup);

        bench::QuietNotifier notifier;
        WorksheetModel sheet;
        WorksheetView view;
        view.setModel(&sheet);
        view.resize(1280, 800);

        // Data only, then to the painted grid, each beside the reads by raw SQL.
        auto buildFigures = [&](const char* what, const char* painted) {
            std::vector<double> data, grid, reference;
            WorksheetModel alone;
            for (int i = 0; i < Runs; ++i) {
                data.push_back(bench::millis([&] { fmDPX0509_cmdCalc_Click(selection, alone, notifier); }));
                grid.push_back(bench::millis([&] {
                    fmDPX0509_cmdCalc_Click(selection, sheet, notifier);
                    view.fitColumns();
                    view.grab();
                }));
                reference.push_back(bench::millis([&] { referenceBuild(selection, date); }));
            }
            bench::report(name, what, median(data), ratio(median(data), median(reference)));
            bench::report(name, painted, median(grid), ratio(median(grid), median(reference)));
        };
        buildFigures("build, data only", "build to a painted grid");
        std::printf("%-10s %d materials x %d stores\n", name.constData(), sheet.lastRow(), sheet.storeCount());

        typeQuantities(sheet);
        const Lines lines = linesOf(sheet);
        std::vector<double> first, again, firstRef, againRef;
        bool ok = true;
        for (int i = 0; i < Runs; ++i) {
            DBConn().execute(cleanup);
            first.push_back(bench::millis([&] { ok = fmDPX0509_WriteMATORDER(selection, sheet, date) && ok; }));
            again.push_back(bench::millis([&] { ok = fmDPX0509_WriteMATORDER(selection, sheet, date) && ok; }));
            DBConn().execute(cleanup);
            firstRef.push_back(bench::millis([&] { referenceInsert(selection, date, lines); }));
            againRef.push_back(bench::millis([&] { referenceUpdate(selection, date, lines); }));
        }
        if (!ok)
            std::printf("%-10s a save failed\n", name.constData());
        bench::report(name, "save, all lines new (存檔)", median(first), ratio(median(first), median(firstRef)));
        bench::report(name, "save again, all lines stored", median(again), ratio(median(again), median(againRef)));

        // The program's own save leaves the lines the build then shows in blue.
        DBConn().execute(cleanup);
        fmDPX0509_WriteMATORDER(selection, sheet, date);
        buildFigures("build with saved deliveries, data only", "build with saved deliveries to a painted grid");

        // Scrolling to the middle repaints only what shows.
        const double scrolled = bench::millis([&] {
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
            view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 2);
            view.grab();
        });
        bench::report(name, "scroll to the middle and paint", scrolled);
        std::printf("%-10s peak memory so far %.0f MB\n", name.constData(), peakKiB() / 1024.0);
        DBConn().execute(cleanup);
        DBConnHolder().reset();
    }
    return 0;
}
