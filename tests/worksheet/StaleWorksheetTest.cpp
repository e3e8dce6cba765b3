/*
 * Exercises DeliveryWatch and worksheetmerge together. DeliveryWatch is given a target built from
 * the sheet and the connection string, and emits stored delivery lines through linesNow.
 * worksheetmerge::find compares those lines with the sheet, and worksheetmerge::merge folds in
 * what changed. Each test builds the worksheet, starts the watch with quick timing and takes its
 * first emission as the baseline. A second clerk then writes through fmDPX0509_WriteMATORDER on a
 * separate connection, and the test waits until find reports stale cells. The tests cover merging
 * and settling before a save, a watch whose server session is ended, and blank-padded CHAR
 * columns.
 */
#include "WorksheetFixture.h"

#include "app/NumberText.h"
#include "db/Connection.h"
#include "db/DatabaseBehaviour.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "worksheet/DeliveryHistory.h"
#include "worksheet/DeliveryWatch.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetMerge.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace
{

// Rows as sheet.text counts them, from 1. The QModelIndex rows passed to setData are one less.
const int Milk = 1;
const int Toast = 2;
const int Eggs = 3;
const int S01 = 5; // delivery columns
const int S02 = 7;

// Shortens the watch's poll, health, quiet and longest-wait intervals to fractions of a second, so
// a change is heard well inside the five-second waits.
DeliveryWatch::Timing quick()
{
    DeliveryWatch::Timing timing;
    timing.pollMs = 100;
    timing.healthMs = 200;
    timing.quietMs = 100;
    timing.longestWaitMs = 500;
    return timing;
}

/** The first read of the watch that finds \a sheet out of date, within five seconds. */
StaleCells waitForStale(QSignalSpy& spy, const WorksheetModel& sheet)
{
    // Texts are compared the way the fixture's connection says the server compares them, the same
    // rule the watch target is built with.
    const TextComparison& texts = DatabaseBehaviour::of(DBConn()).texts();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        // Reads already queued are used first. Otherwise it waits for the time left, at least 1
        // ms, and gives up when no read arrives.
        if (spy.isEmpty() && !spy.wait(int(qMax<qint64>(1, 5000 - clock.elapsed()))))
            break;
        // Reads that still match the sheet, such as ones taken before the other clerk's write, are
        // dropped and the loop moves on.
        const auto lines = qvariant_cast<QVector<StoredDelivery>>(spy.takeFirst().at(0));
        const StaleCells stale = worksheetmerge::find(sheet, lines, texts);
        if (!stale.isEmpty())
            return stale;
    }
    // Empty means nothing stale within five seconds, which each caller turns into a failed
    // assertion.
    return {};
}

} // namespace

// A second clerk saves on a connection of their own while the first one's worksheet is shown:
// the first hears of it and merges. What only the other clerk changed comes in as saved, what only
// this clerk changed stays marked, the same quantity from both is no conflict, different ones are
// a conflict until settled; the save then asks nothing and the history keeps the choice.
TEST_P(WorksheetTest, AnotherClerksSaveIsHeardAndMergedIntoTheShownWorksheet)
{
    using Resolution = WorksheetModel::Resolution;
    // Both settlements run in one test. Each pass therefore clears the DPX lines first and, where
    // history is kept, its entries too.
    for (const Resolution resolution : {Resolution::KeepMine, Resolution::KeepTheirs}) {
        const bool keepMine = resolution == Resolution::KeepMine;
        SCOPED_TRACE(keepMine ? "keep mine" : "keep theirs");
        db->exec(QStringLiteral("delete from MATORDER where OrderNo = 'DPX'"));
        if (deliveryhistory::kept(DBConn()))
            db->exec(QStringLiteral("delete from MATORDERLOG"));
        // Three stored S01 lines, milk 5, toast 2 and eggs 1, give each cell below a built
        // quantity to compare against.
        order(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 5,
              QStringLiteral("2026/12/01"), {}, 45.5);
        order(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("吐司"), 2,
              QStringLiteral("2026/12/01"), {}, 30);
        order(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("雞蛋"), 1,
              QStringLiteral("2026/12/01"), {}, 60);
        ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
        ASSERT_EQ(sheet.text(Eggs, WorksheetModel::MatNameCol), QStringLiteral("雞蛋"));

        DeliveryWatch watch;
        QSignalSpy heard(&watch, &DeliveryWatch::linesNow);
        watch.watch(
            DeliveryWatch::targetFor(sheet, db->connectionString(), DatabaseBehaviour::of(DBConn()).texts()),
            quick());
        // The first read is the baseline. It must match the freshly built sheet, or later stale
        // cells could come from the build itself.
        ASSERT_TRUE(heard.wait(5000)) << "the first look";
        EXPECT_TRUE(worksheetmerge::find(sheet,
                                         qvariant_cast<QVector<StoredDelivery>>(heard.takeFirst().at(0)),
                                         DatabaseBehaviour::of(DBConn()).texts())
                        .isEmpty())
            << "nothing changed yet";

        // This clerk edits toast S01 alone, eggs S01 with a value the other clerk does not use,
        // and milk S02 with the same 6 the other clerk types.
        for (const auto& [row, col, text] : {std::tuple{Toast, S01, "4"}, {Eggs, S01, "8"}, {Milk, S02, "6"}})
            ASSERT_TRUE(sheet.setData(sheet.index(row - 1, col), QString::fromLatin1(text), Qt::EditRole));

        {
            // The other clerk builds the same selection, edits and writes on a second connection.
            // The block ends before the wait, so their sheet and connection are gone by then.
            WorksheetModel theirs;
            ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, theirs, notifier));
            for (const auto& [row, col, text] :
                 {std::tuple{Milk, S01, "7"}, {Eggs, S01, "3"}, {Milk, S02, "6"}})
                ASSERT_TRUE(
                    theirs.setData(theirs.index(row - 1, col), QString::fromLatin1(text), Qt::EditRole));
            auto other = db->connect();
            ASSERT_TRUE(fmDPX0509_WriteMATORDER(sel, theirs, theirs.builtDate(), other.get(), nullptr,
                                                SaveOptions()));
        }

        const StaleCells stale = waitForStale(heard, sheet);
        ASSERT_FALSE(stale.isEmpty()) << "the other clerk's save was not heard within five seconds";
        // Both stores now hold lines that differ from what the sheet was built with, so both are
        // listed.
        EXPECT_EQ(stale.stores, (QStringList{"S01", "S02"}));
        // Worked through the cells: milk S01, changed only by them, is taken. Milk S02 at 6 from
        // both is agreed. Eggs S01, 8 here against 3 there, is the one conflict. Toast S01,
        // changed only here, counts in none of the three.
        const worksheetmerge::Outcome outcome = worksheetmerge::merge(sheet, stale);
        EXPECT_EQ(outcome.taken, 1);
        EXPECT_EQ(outcome.agreed, 1);
        EXPECT_EQ(outcome.conflicts, 1);

        const struct {
            const char* name;
            int row;
            int col;
            QString text;
            bool marked; // bold: the clerk's unsaved edit
            bool conflict;
        } cells[] = {
            {"theirs alone", Milk, S01, "7", false, false},
            {"mine alone", Toast, S01, "4", true, false},
            {"both, differently", Eggs, S01, "8", true, true},
            {"both, the same", Milk, S02, "6", true, false},
        };
        for (const auto& c : cells) {
            EXPECT_EQ(sheet.text(c.row, c.col), c.text) << c.name;
            EXPECT_EQ(sheet.isUnsaved(c.row, c.col), c.marked) << c.name;
            EXPECT_EQ(sheet.conflict(c.row, c.col).has_value(), c.conflict) << c.name;
        }
        // A conflicting cell is painted in the palette's conflict colour until it is resolved.
        EXPECT_EQ(sheet.data(sheet.index(Eggs - 1, S01), Qt::BackgroundRole).value<QColor>(),
                  WorksheetPalette::Conflict);

        // KeepMine leaves the clerk's 8 and KeepTheirs restores their 3. Either way no conflict
        // remains.
        ASSERT_TRUE(sheet.resolveConflict(Eggs, S01, resolution));
        EXPECT_EQ(sheet.text(Eggs, S01), keepMine ? QStringLiteral("8") : QStringLiteral("3"));
        EXPECT_EQ(sheet.conflictCount(), 0);
        // The merge has already brought the worksheet's record of the stored lines up to date, so
        // the save has nothing left to ask.
        int asked = 0;
        ASSERT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier, [&](const QList<SaveConflict>&) {
            ++asked;
            return ConflictChoice::Cancel;
        }));
        EXPECT_EQ(asked, 0) << "the merge settled what the save would have asked";
        // Every line keeps its price and material number, eggs included under KeepTheirs, where
        // the stored 3 is the other clerk's.
        EXPECT_EQ(saved(QStringLiteral("OrderNo = 'DPX'")),
                  (QStringList{"S01|DPX|吐司|4|30|M002",
                               "S01|DPX|雞蛋|" + QString(keepMine ? "8|60|M003" : "3|60|M003"),
                               "S01|DPX|鮮奶|7|45.5|M001", "S02|DPX|鮮奶|6|45.5|M001"}));

        // Only where history is kept. The first entry ofLine returns is taken as the newest. Eggs
        // records the settlement by its "how". Toast records this save, and milk records the other
        // clerk's save with the same "how".
        if (deliveryhistory::kept(DBConn())) {
            const auto newest = [](const QString& store, const QString& mat) {
                const QList<deliveryhistory::Entry> line = deliveryhistory::ofLine(
                    DBConn(), store, QStringLiteral("2026/12/01"), QStringLiteral("DPX"), mat);
                return line.isEmpty() ? QString() : line.first().how + ' ' + NumText(line.first().newQty);
            };
            EXPECT_EQ(newest("S01", "雞蛋"), keepMine ? "OVERWRITE 8" : "KEEPTHEIRS 3");
            EXPECT_EQ(newest("S01", "吐司"), "WINDOW 4");
            EXPECT_EQ(newest("S01", "鮮奶"), "WINDOW 7") << "the other clerk's save, none of this one";
        }
    }
}

// The server ends the watch's session (a restart, an administrator): the watch says so once, polls
// and listens again, and the next save by someone else still reaches the worksheet.
TEST_P(WorksheetTest, AWatchThatLosesItsSessionStillHearsTheNextSave)
{
    // The session this test ends listens on a notification channel, which only the PostgreSQL
    // backend has.
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a notification channel is PostgreSQL's";
    order(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 5,
          QStringLiteral("2026/12/01"), {}, 45.5);
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    DeliveryWatch watch;
    QSignalSpy heard(&watch, &DeliveryWatch::linesNow);
    QSignalSpy trouble(&watch, &DeliveryWatch::trouble);
    watch.watch(
        DeliveryWatch::targetFor(sheet, db->connectionString(), DatabaseBehaviour::of(DBConn()).texts()),
        quick());
    ASSERT_TRUE(heard.wait(5000));
    QTest::qWait(500); // past a look at the server, so that the session is known by its last statement
    // Ends every other session in this database whose last statement was a LISTEN or "select 1".
    // The fixture's own session is excluded by its backend pid.
    DBConn().openRecordSet(
        QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where pid <> pg_backend_pid() "
                       "and datname = current_database() and (query = 'select 1' or query ilike 'listen%')"));
    // The watch must report the lost session through its trouble signal.
    ASSERT_TRUE(trouble.wait(5000)) << "the lost session is noticed";
    // Reads from before the loss are discarded, so only reads taken after the watch recovers are
    // compared.
    heard.clear();

    WorksheetModel theirs;
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, theirs, notifier));
    ASSERT_TRUE(theirs.setData(theirs.index(Milk - 1, S01), QStringLiteral("7"), Qt::EditRole));
    auto other = db->connect();
    ASSERT_TRUE(
        fmDPX0509_WriteMATORDER(sel, theirs, theirs.builtDate(), other.get(), nullptr, SaveOptions()));
    // One stale cell, milk S01 at 7, shows the watch kept reading after the loss.
    const StaleCells stale = waitForStale(heard, sheet);
    ASSERT_EQ(stale.cells.size(), 1);
    EXPECT_EQ(stale.cells[0].qty, 7);
    EXPECT_EQ(trouble.size(), 1) << "said once, not once a poll";
}

// An old installation's blank-padded names and codes: the watch's lines meet their cells as the
// server compares them, so an unchanged worksheet is not stale and another clerk's line lands in
// its own cell.
TEST_P(WorksheetTest, PaddedNamesAndCodesMeetTheirCellsInTheWatch)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "CHAR columns are a PostgreSQL installation's";
    // PostgreSQL returns CHAR(n) values blank-padded to their width, so stored names and store
    // codes no longer equal the sheet's text character for character.
    db->exec(QStringLiteral("ALTER TABLE MATORDER ALTER COLUMN MatName TYPE CHAR(60)"));
    db->exec(QStringLiteral("ALTER TABLE MATORDER ALTER COLUMN StoreID TYPE CHAR(8)"));
    DBConn().open(); // a connection learns how the tables compare names once
    order(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 5,
          QStringLiteral("2026/12/01"), {}, 45.5);
    order(QStringLiteral("S02"), QStringLiteral("DPX"), QStringLiteral("吐司"), 2,
          QStringLiteral("2026/12/01"), {}, 30);
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    DeliveryWatch watch;
    QSignalSpy heard(&watch, &DeliveryWatch::linesNow);
    watch.watch(
        DeliveryWatch::targetFor(sheet, db->connectionString(), DatabaseBehaviour::of(DBConn()).texts()),
        quick());
    ASSERT_TRUE(heard.wait(5000));
    const auto first = qvariant_cast<QVector<StoredDelivery>>(heard.takeFirst().at(0));
    // The two stored lines, S01 milk and S02 toast, both come back through the watch.
    ASSERT_EQ(first.size(), 2);
    EXPECT_TRUE(first[0].matName.endsWith(QLatin1Char(' '))) << "the names come padded";
    // Padded names still meet their cells under the connection's text rules, so the unchanged
    // sheet is not reported stale.
    EXPECT_TRUE(worksheetmerge::find(sheet, first, DatabaseBehaviour::of(DBConn()).texts()).isEmpty());

    WorksheetModel theirs;
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, theirs, notifier));
    // Only S02 toast changes. The stale cell must land on that row and column, and only S02 may be
    // listed.
    ASSERT_TRUE(theirs.setData(theirs.index(Toast - 1, S02), QStringLiteral("6"), Qt::EditRole));
    auto other = db->connect();
    ASSERT_TRUE(
        fmDPX0509_WriteMATORDER(sel, theirs, theirs.builtDate(), other.get(), nullptr, SaveOptions()));
    const StaleCells stale = waitForStale(heard, sheet);
    ASSERT_EQ(stale.cells.size(), 1);
    EXPECT_EQ(stale.cells[0].row, Toast);
    EXPECT_EQ(stale.cells[0].col, S02);
    EXPECT_EQ(stale.cells[0].qty, 6);
    EXPECT_EQ(stale.stores, QStringList{"S02"});
}
