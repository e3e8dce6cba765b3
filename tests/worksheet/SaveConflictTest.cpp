/*
 * Drives the worksheet's save against lines that another writer changes between the build and the
 * save, and checks what the clerk is asked and what ends up stored. Each case builds the sheet
 * with fmDPX0509_cmdCalc_Click, may type into one cell, lets a second connection write, then calls
 * fmDPX0509_cmdSave_Click with a resolver that records the SaveConflict list it is handed and
 * answers with a fixed ConflictChoice. Stored lines are read back through the fixture's saved() as
 * store, order number, material name, quantity, price and material number. In these cases an empty
 * last field marks a line the second connection wrote last.
 */
#include "WorksheetFixture.h"

#include "app/NumberText.h"
#include "db/Connection.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "worksheet/WorksheetCommands.h"

namespace {

// Renders a conflict as store, material, the quantity stored at build time, the quantity stored
// now, the clerk's cell value and " untouched" for a cell the clerk did not edit. A side with no
// stored line shows as "-". For example, built 5, now 7 and an edited 9 give "S01 鮮奶 5 7 9".
QString line(const SaveConflict& c)
{
    const auto q = [](bool stored, double qty) { return stored ? NumText(qty) : QStringLiteral("-"); };
    return c.storeId + QLatin1Char(' ') + c.matName + QLatin1Char(' ') + q(c.builtStored, c.builtQty) +
           QLatin1Char(' ') + q(c.nowStored, c.nowQty) + QLatin1Char(' ') + NumText(c.mine) +
           (c.edited ? QString() : QStringLiteral(" untouched"));
}

} // namespace

// One clerk builds the worksheet, another saves some of its lines, the first one saves: edited
// or not, a line the other changed is never overwritten without the clerk deciding, and only a
// cell the clerk edited overwrites it.
TEST_P(WorksheetTest, LinesChangedBySomeoneElseAreDecidedByTheClerk)
{
    // What happens between build and save: nobody writes, the stored S01 milk line is changed to 7
    // with its material number cleared, a new S02 milk line appears, or a new S01 eggs line
    // appears where the sheet built an empty cell.
    enum Other { Nobody, ChangesS01, AddsS02, AddsS01Eggs };
    // The expected conflicts follow from the build. S01 milk is stored as 5 and proposed from it,
    // S02 milk has no stored line and is proposed as 4 from the A1 order, and S01 eggs is empty. A
    // cell the clerk left alone keeps the other writer's line even under Overwrite. An edit equal
    // to what is now stored, 7 against 7, raises no conflict.
    const struct {
        const char* name;
        const char* edit; // typed into the cell, nullptr: not edited
        Other other;
        int row; // 鮮奶 (1) or 雞蛋 (3)
        int col; // S01 (5) or S02 (7)
        ConflictChoice choice;
        QString conflict; // what the clerk is shown, "" for none
        QString after;    // the cell's line afterwards
    } cases[] = {
        {"untouched, unchanged", nullptr, Nobody, 1, 5, ConflictChoice::Cancel, "",
         "S01|DPX|鮮奶|5|45.5|M001"},
        {"edited, unchanged", "9", Nobody, 1, 5, ConflictChoice::Cancel, "", "S01|DPX|鮮奶|9|45.5|M001"},
        {"untouched, changed, keep theirs", nullptr, ChangesS01, 1, 5, ConflictChoice::KeepTheirs,
         "S01 鮮奶 5 7 5 untouched", "S01|DPX|鮮奶|7|45.5|"},
        {"untouched, changed, overwrite", nullptr, ChangesS01, 1, 5, ConflictChoice::Overwrite,
         "S01 鮮奶 5 7 5 untouched", "S01|DPX|鮮奶|7|45.5|"},
        {"edited, changed, overwrite", "9", ChangesS01, 1, 5, ConflictChoice::Overwrite, "S01 鮮奶 5 7 9",
         "S01|DPX|鮮奶|9|45.5|M001"},
        {"edited, changed, keep theirs", "9", ChangesS01, 1, 5, ConflictChoice::KeepTheirs, "S01 鮮奶 5 7 9",
         "S01|DPX|鮮奶|7|45.5|"},
        {"edited, changed, cancel", "9", ChangesS01, 1, 5, ConflictChoice::Cancel, "S01 鮮奶 5 7 9",
         "S01|DPX|鮮奶|7|45.5|"},
        {"edited to theirs", "7", ChangesS01, 1, 5, ConflictChoice::Cancel, "", "S01|DPX|鮮奶|7|45.5|M001"},
        {"untouched proposal, line added", nullptr, AddsS02, 1, 7, ConflictChoice::KeepTheirs,
         "S02 鮮奶 - 3 4 untouched", "S02|DPX|鮮奶|3|0|"},
        {"edited, line added, overwrite", "6", AddsS02, 1, 7, ConflictChoice::Overwrite, "S02 鮮奶 - 3 6",
         "S02|DPX|鮮奶|6|45.5|M001"},
        {"empty and untouched, line added, overwrite", nullptr, AddsS01Eggs, 3, 5, ConflictChoice::Overwrite,
         "S01 雞蛋 - 3 0 untouched", "S01|DPX|雞蛋|3|0|"},
        {"edited, line added where it was empty, overwrite", "8", AddsS01Eggs, 3, 5,
         ConflictChoice::Overwrite, "S01 雞蛋 - 3 8", "S01|DPX|雞蛋|8|60|M003"},
    };
    // Orders under another order number give the worksheet its ordered milk, 10 for S01 and 4 for
    // S02. They are made once and survive the per-case delete, which touches only DPX.
    order(QStringLiteral("S01"), QStringLiteral("A1"), QStringLiteral("鮮奶"), 10);
    order(QStringLiteral("S02"), QStringLiteral("A1"), QStringLiteral("鮮奶"), 4);
    for (const auto& c : cases) {
        // Each case starts from the same single stored DPX line, S01 milk 5 at 45.5, so no case
        // sees an earlier case's save.
        db->exec(QStringLiteral("delete from MATORDER where OrderNo = 'DPX'"));
        order(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 5, QStringLiteral("2026/12/01"), {}, 45.5);
        ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
        if (c.edit)
            ASSERT_TRUE(
                sheet.setData(sheet.index(c.row - 1, c.col), QString::fromUtf8(c.edit), Qt::EditRole));
        // A second edit in a row that no other writer touches. Whether its line gets stored shows
        // whether the save wrote anything at all.
        sheet.setData(sheet.index(1, 5), QStringLiteral("2"), Qt::EditRole); // S01 吐司, never in conflict
        // The other writer works on a connection of its own, as a second clerk would, not on the
        // fixture's.
        auto other = db->connect();
        if (c.other == ChangesS01)
            other->execute(QStringLiteral("update MATORDER set Qty = 7, MatNo = NULL where OrderNo = 'DPX' and StoreID = 'S01'"));
        if (c.other == AddsS02)
            other->execute(QStringLiteral("insert into MATORDER (StoreID, OrderDate, OrderNo, MatName, Qty, MatPrice) "
                                          "values ('S02', '2026/12/01', 'DPX', '鮮奶', 3, 0)"));
        if (c.other == AddsS01Eggs)
            other->execute(
                QStringLiteral("insert into MATORDER (StoreID, OrderDate, OrderNo, MatName, Qty, MatPrice) "
                               "values ('S01', '2026/12/01', 'DPX', '雞蛋', 3, 0)"));
        other.reset();

        QStringList shown;
        // The resolver records each conflict it is handed and returns the case's choice. Cases
        // that expect none compare against an empty join.
        const bool ok = fmDPX0509_cmdSave_Click(sel, sheet, notifier, [&](const QList<SaveConflict>& conflicts) {
            for (const SaveConflict& conflict : conflicts)
                shown << line(conflict);
            return c.choice;
        });
        // Column 5 is the S01 delivery column and 7 the S02 one. The material name is read from
        // the sheet row so the query matches the cell's line.
        const QString store = c.col == 5 ? QStringLiteral("S01") : QStringLiteral("S02");
        const QString mat = sheet.text(c.row, WorksheetModel::MatNameCol);
        EXPECT_EQ(shown.join(';'), c.conflict) << c.name;
        // The save reports failure only when the clerk was asked and cancelled. KeepTheirs and
        // Overwrite both complete it.
        EXPECT_EQ(ok, c.conflict.isEmpty() || c.choice != ConflictChoice::Cancel) << c.name;
        EXPECT_EQ(saved(QStringLiteral("OrderNo = 'DPX' and MatName = '") + mat + "' and StoreID = '" +
                        store + "'"),
                  QStringList{c.after})
            << c.name;
        // A cancel writes nothing, not even the toast line that had no conflict. A completed save
        // stores that line once.
        EXPECT_EQ(saved(QStringLiteral("OrderNo = 'DPX' and MatName = '吐司'")).size(), ok ? 1 : 0) << c.name;
        // After a settled conflict the cell is reloaded with the stored quantity, the fourth "|"
        // field of the expected line, whether that quantity is the clerk's or the other writer's.
        if (ok && !c.conflict.isEmpty())
            EXPECT_EQ(sheet.text(c.row, c.col), c.after.section('|', 3, 3))
                << c.name << ": the cell shows the line";
        if (!ok)
            EXPECT_EQ(notifier.statuses.last(), QStringLiteral("存檔已取消, 未寫入任何資料")) << c.name;
        // The busy indicator must be released on every path, the cancelled one included.
        EXPECT_EQ(notifier.busyDepth, 0);
    }
}

// The lines change again while the clerk decides: the save asks again about what it finds then,
// saying that they changed again, and a save right after a save finds nothing to ask about.
TEST_P(WorksheetTest, ADecisionHoldsOnlyForWhatTheClerkSaw)
{
    order(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 5, QStringLiteral("2026/12/01"), {}, 45.5);
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    // The clerk types 9 over the built 5, and the stored line then becomes 7 behind the worksheet.
    sheet.setData(sheet.index(0, 5), QStringLiteral("9"), Qt::EditRole);
    db->exec(QStringLiteral("update MATORDER set Qty = 7 where OrderNo = 'DPX'"));
    QStringList seen;
    const bool ok = fmDPX0509_cmdSave_Click(sel, sheet, notifier, [&](const QList<SaveConflict>& conflicts) {
        // value(0) yields a default SaveConflict on an empty list, so a missing conflict fails the
        // comparison instead of crashing.
        const SaveConflict c = conflicts.value(0);
        seen << c.storeId + ' ' + c.storeName + ' ' + NumText(c.nowQty) + (c.changedAgain ? " again" : "");
        // Only during the first question does the line change again, to 8. The first Overwrite
        // answered a state the clerk no longer sees, so the save asks again with changedAgain set,
        // and the second Overwrite stands.
        if (seen.size() == 1)
            db->exec(QStringLiteral("update MATORDER set Qty = 8 where OrderNo = 'DPX'"));
        return ConflictChoice::Overwrite;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(seen, (QStringList{"S01 台北門市 7", "S01 台北門市 8 again"}));
    EXPECT_EQ(saved(), (QStringList{"S01|DPX|鮮奶|9|45.5|M001"}));

    // The worksheet now knows what it saved: editing on and saving again is no conflict.
    sheet.setData(sheet.index(0, 5), QStringLiteral("10"), Qt::EditRole);
    // After that save the worksheet's record of the stored line is its own 9. An edit to 10 saved
    // at once therefore finds nothing changed, and the resolver must not run.
    int asked = 0;
    EXPECT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier, [&](const QList<SaveConflict>&) {
        ++asked;
        return ConflictChoice::Cancel;
    }));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(saved(), (QStringList{"S01|DPX|鮮奶|10|45.5|M001"}));
}

// Saved first under another date, then under the date it was built for: what the worksheet knows
// of the stored lines is that day's, so the second save finds no conflict with nobody else writing.
TEST_P(WorksheetTest, ASaveUnderAnotherDateLeavesTheBuiltDaysRecord)
{
    order(QStringLiteral("S01"), QStringLiteral("DPX"), QStringLiteral("鮮奶"), 5, QStringLiteral("2026/12/01"), {}, 45.5);
    ASSERT_TRUE(fmDPX0509_cmdCalc_Click(sel, sheet, notifier));
    sheet.setData(sheet.index(0, 5), QStringLiteral("9"), Qt::EditRole);
    int asked = 0;
    const auto resolve = [&](const QList<SaveConflict>&) {
        ++asked;
        return ConflictChoice::KeepTheirs;
    };
    // The same selection with only the order date moved to the day after the one the sheet was
    // built for.
    Selection nextDay = sel;
    nextDay.orderDate = QStringLiteral("2026/12/02");
    // The resolver is shared by both saves, and asked must stay 0 across them, so its KeepTheirs
    // answer never takes effect.
    ASSERT_TRUE(fmDPX0509_cmdSave_Click(nextDay, sheet, notifier, resolve));
    EXPECT_TRUE(sheet.isUnsaved(1, 5)) << "not saved under the day it was built for";
    // Back on the built day, the stored line still matches what the sheet recorded at build time.
    // This save raises no conflict and clears the unsaved mark.
    ASSERT_TRUE(fmDPX0509_cmdSave_Click(sel, sheet, notifier, resolve));
    EXPECT_EQ(asked, 0);
    for (const QString& day : {QStringLiteral("2026/12/01"), QStringLiteral("2026/12/02")})
        EXPECT_EQ(saved("OrderNo = 'DPX' and MatName = '鮮奶' and OrderDate = " + QuotDate(day)),
                  QStringList{"S01|DPX|鮮奶|9|45.5|M001"})
            << day.toStdString();
    EXPECT_FALSE(sheet.isUnsaved(1, 5));
}
