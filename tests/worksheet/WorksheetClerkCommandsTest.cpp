// The clerk's spreadsheet commands on the worksheet: paste, Delete, deliver as ordered, undo and
// redo, the unsaved marks and the stock allocation's step, on a worksheet built in memory.
#include "worksheet/WorksheetAllocation.h"
#include "worksheet/WorksheetClipboard.h"
#include "worksheet/WorksheetEditing.h"
#include "worksheet/WorksheetFilter.h"
#include "worksheet/WorksheetModel.h"

#include <gtest/gtest.h>

namespace
{
// Stores A and B; columns: 編號 名稱 單位 合計 A 配送(5) B 配送(7) 單價(8).
// Rows: 1 鮮奶 ordered 10/20, 2 麵粉 ordered 4 by A only, 3 白糖 nothing ordered.
void build(WorksheetModel& m)
{
    // Held until the function returns, so every call below belongs to one build; calling build(m)
    // again on a used model starts over, which the undo test relies on to find the stack empty
    // afterwards.
    WorksheetModel::Build building(m);
    m.setHeader({QStringLiteral("A"), QStringLiteral("B")});
    m.addMaterial(QStringLiteral("M1"), QStringLiteral("鮮奶"), QStringLiteral("瓶"), 30.0);
    m.addMaterial(QStringLiteral("M2"), QStringLiteral("麵粉"), QStringLiteral("包"), 12.0);
    m.addMaterial(QStringLiteral("M3"), QStringLiteral("白糖"), QStringLiteral("包"), 8.0);
    // Each tuple is (row, ordered column, quantity), and the same number goes into the next
    // column, that store's delivery, as the build's proposal: row 1 gets A 10/10 and B 20/20, row
    // 2 gets A 4/4, row 3 nothing.
    const QList<std::tuple<int, int, double>> orders{{1, 4, 10}, {1, 6, 20}, {2, 4, 4}};
    for (const auto& [row, col, qty] : orders) {
        m.setNumber(row, col, qty);
        m.setNumber(row, col + 1, qty);
    }
    // Fills column 3: 10 + 20 = 30 for row 1, 4 for row 2, and 0 for the row without deliveries,
    // which shows as "0" rather than blank.
    m.calcTotalQty();
    // The cells as they stand after this are the baseline: undoing back to here leaves nothing
    // unsaved.
    m.markBuilt(QStringLiteral("2021/03/05"), QStringLiteral("DPX"));
}

// One string per worksheet row from 1 to lastRow, as "A delivery|B delivery|total"; an empty cell
// gives an empty part, so a fresh build reads "10|20|30", "4||4", "||0".
QStringList deliveries(const WorksheetModel& m)
{
    QStringList cells;
    for (int r = 1; r <= m.lastRow(); ++r)
        cells << m.text(r, 5) + QLatin1Char('|') + m.text(r, 7) + QLatin1Char('|') + m.text(r, 3);
    return cells;
}

// Paste targets; mid(row - 1) keeps the rows from that row down, so a paste at row 2 gets {2, 3}.
const QList<int> allRows{1, 2, 3};

// One paste with its outcome; col is the first worksheet column pasted into, 5 being A's delivery.
struct PasteCase {
    const char* name;
    QString text;
    int row; // first row (1-based), pasted onto the rows from it down
    int col;
    QStringList expected; // every row's "A 配送|B 配送|合計" afterwards
    // True when paste must report a problem; the case then expects every delivery and total as
    // built.
    bool refused;
};
} // namespace

TEST(WorksheetClerkCommands, PasteGoesInWholeOrNotAtAll)
{
    // The deliveries right after build(); every refused case expects exactly these, so a refused
    // paste must write no cell at all.
    const QStringList built{"10|20|30", "4||4", "||0"};
    // The first case traced: at column 5, row 1 puts 1 into A's delivery, 20 over B's ordered 20
    // (accepted because it is equal) and 2 into B's delivery, total 3; row 2 puts 3, nothing over
    // an empty ordered cell, and 4, total 7; the trailing newline adds no third line. At column 4,
    // 10 and 20.0 equal the ordered quantities, and the blank before 11 is ignored.
    const QList<PasteCase> cases{
        {"a tab-separated block over both stores' pairs",
         "1\t20\t2\n3\t\t4\n",
         1,
         5,
         {"1|2|3", "3|4|7", "||0"},
         false},
        {"comma-separated, one column", "7\n8\n9", 1, 7, {"10|7|17", "4|8|12", "|9|9"}, false},
        {"full-width digits, an ideographic blank and a full-width minus",
         "１２\n\u3000－３",
         1,
         5,
         {"12|20|32", "-3||-3", "||0"},
         false},
        {"a thousands separator in a tab-separated cell",
         "1,234\t20\t5",
         1,
         5,
         {"1234|5|1239", "4||4", "||0"},
         false},
        {"an ordered column pasted back as it is, with blanks and a decimal form",
         "10\t 11\t20.0\t21",
         1,
         4,
         {"11|21|32", "4||4", "||0"},
         false},
        {"a text among numbers refuses the whole paste", "5\nabc\n6", 1, 5, built, true},
        {"a changed ordered quantity refuses the whole paste", "99\t5", 1, 4, built, true},
        {"the price column refuses a new price", "5\t6", 1, 7, built, true},
        {"more columns than the worksheet has", "1\t2\t3\t4\t5", 1, 5, built, true},
        {"more lines than rows below the cursor", "1\n2\n3", 2, 5, built, true},
        {"a lone grouped number without tabs could be two cells", "1,234", 1, 5, built, true},
        {"an empty cell over a quantity would empty it", "\t5", 1, 5, built, true},
        {"an empty cell over an empty cell changes nothing",
         "\t\t5",
         3,
         5,
         {"10|20|30", "4||4", "|5|5"},
         false},
        {"a number beyond what the table stores", "1e30", 1, 5, built, true},
        {"a number too small to store, though a double makes it 0", "1e-400", 1, 5, built, true},
        {"more decimals than the table stores, though a double makes it 12",
         "１２.００００００００００００００００１", 1, 5, built, true},
        {"full-width decimals the table stores exactly",
         "１２.５００\t２０.０\t1,234.000",
         1,
         5,
         {"12.500|1234.000|1246.5", "4||4", "||0"},
         false},
    };
    // A fresh model for every case, so no case sees another's cells or undo steps.
    for (const PasteCase& c : cases) {
        WorksheetModel m;
        build(m);
        const WorksheetClipboard::Pasted pasted =
            WorksheetClipboard::paste(m, c.text, allRows.mid(c.row - 1), c.col);
        EXPECT_EQ(deliveries(m), c.expected) << c.name;
        // Refusal is judged only by a non-empty problem, which is printed so a failing case shows
        // its reason.
        EXPECT_EQ(!pasted.problem.isEmpty(), c.refused) << c.name << ": " << pasted.problem.toStdString();
    }
}

// A text that could be read two ways is refused with the reason; one that can only be read one
// way lands in the delivery cells. A: ordered 10 (column 4), delivery 5; B: ordered 5 (column 6).
TEST(WorksheetClerkCommands, PasteNeverGuesses)
{
    // Tracing "10\t7" at column 4: 10 equals A's ordered 10 and is accepted, 7 lands in A's
    // delivery; "7\t5" at column 4 is refused because 7 differs from the ordered 10.
    const struct {
        QString text;
        int col;
        QString delivered; // A's delivery afterwards
        // Matched with contains, so the full message may say more than this part.
        QString reason;    // in the refusal; "" when the paste went in
    } cases[] = {
        {"1,234", 5, "10", "可以是一格, 也可以是以逗號分開的 2 格"},
        {"1,234", 4, "10", "可以是一格, 也可以是以逗號分開的 2 格"},
        {"1,234\t5", 5, "1234", ""},
        {"１,２", 5, "10", "以逗號分開的 2 格"},
        {"１,２\t5", 5, "10", "鮮奶 A 配送: 逗號不在千分位上"},
        {"1 234", 5, "10", "鮮奶 A 配送: 數字中間有空白"},
        {"(12)", 5, "10", "負數請寫成 -12"},
        {"12-", 5, "10", "負號要寫在數字前面 (-12)"},
        {"\"1,234\"", 5, "1234", ""},
        {"\"1,234,567.5\"\n", 5, "1234567.5", ""},
        {"\"1,234\"\t5", 5, "1234", ""},
        {"7", 4, "10", "貼上的位置沒有配送欄"},
        {"10", 4, "10", "貼上的位置沒有配送欄"},
        {"7\t5", 4, "10", "鮮奶 A: 只有配送欄可以輸入"},
        {"10\t7", 4, "7", ""},
    };
    for (const auto& c : cases) {
        WorksheetModel m;
        {
            // The build gets its own block so it has ended before the paste, as it has when
            // build() returns elsewhere.
            WorksheetModel::Build building(m);
            m.setHeader({QStringLiteral("A"), QStringLiteral("B")});
            m.addMaterial(QStringLiteral("M1"), QStringLiteral("鮮奶"), QStringLiteral("瓶"), 30.0);
            // Row 1: A ordered 10, A's delivery proposed as 10, B ordered 5; B's delivery stays
            // empty and no total is calculated.
            for (const auto& [col, qty] : {std::pair{4, 10}, {5, 10}, {6, 5}})
                m.setNumber(1, col, qty);
            m.markBuilt(QStringLiteral("2021/03/05"), QStringLiteral("DPX"));
        }
        // Only row 1 is a target, so a second line of text has no row to land on.
        const auto pasted = WorksheetClipboard::paste(m, c.text, {1}, c.col);
        const std::string name = c.text.toStdString() + " at column " + std::to_string(c.col);
        EXPECT_EQ(m.text(1, 5), c.delivered) << name;
        // No case reaches column 7: a two-cell text pasted at column 5 ends on column 6, B's
        // ordered 5.
        EXPECT_EQ(m.text(1, 7), QString()) << name << ": B's delivery is never reached";
        // An empty reason means no problem may be reported at all; otherwise the reason need only
        // appear in it.
        if (c.reason.isEmpty())
            EXPECT_EQ(pasted.problem, QString()) << name;
        else
            EXPECT_TRUE(pasted.problem.contains(c.reason)) << name << ": " << pasted.problem.toStdString();
    }
}

TEST(WorksheetClerkCommands, ARefusedPasteNamesEveryRefusedCell)
{
    WorksheetModel m;
    build(m);
    // From column 5, x and y fall on A's delivery of rows 1 and 2 and the numbers on B's ordered
    // column; each bad cell is named by material, store and column.
    const auto pasted = WorksheetClipboard::paste(m, QStringLiteral("x\t1\ny\t2"), allRows, 5);
    EXPECT_TRUE(pasted.problem.contains(QStringLiteral("鮮奶 A 配送"))) << pasted.problem.toStdString();
    EXPECT_TRUE(pasted.problem.contains(QStringLiteral("麵粉 A 配送"))) << pasted.problem.toStdString();
    EXPECT_FALSE(pasted.problem.contains(QStringLiteral("B 配送"))) << "the good cells are not listed";
    // The whole paste was refused, so no cell is left marked as an unsaved edit.
    EXPECT_FALSE(m.hasUnsavedEdits());
}

TEST(WorksheetClerkCommands, CopyOutQuotesWhatWouldSplit)
{
    WorksheetModel m;
    build(m);
    // A tab inside row 3's name, which a plain tab-separated copy would split into two cells.
    m.setText(3, 1, QStringLiteral("白\t糖"));
    // Rows 1 and 3, columns 1 and 5: cells joined by tabs, each row ended by a newline, the name
    // holding a tab quoted, and row 3's empty A delivery leaving nothing after its tab.
    EXPECT_EQ(WorksheetClipboard::copyText(m, {1, 3}, {1, 5}), QStringLiteral("鮮奶\t10\n\"白\t糖\"\t\n"));
}

TEST(WorksheetClerkCommands, UndoAndRedoWalkBackToTheBuildAndARebuildForgets)
{
    WorksheetModel m;
    build(m);
    const QStringList built = deliveries(m);

    // Model row 0 is worksheet row 1, so this types into 鮮奶's A delivery; the text keeps its
    // blanks, as " 12 " below shows, while the total reads it as 12.
    m.setData(m.index(0, 5), QStringLiteral(" 12 "), Qt::EditRole);
    // Second step: rows 2 and 3 from column 5; the empty middle cells fall on empty B ordered
    // cells, so the paste goes in.
    WorksheetClipboard::paste(m, QStringLiteral("1\t\t2\n3\t\t4"), allRows.mid(1), 5);
    // Third step: Delete on B's ordered and delivery cells of row 1 and B's delivery of row 3; the
    // deliveries become 0.
    m.applyEdits(WorksheetEditing::clearing(m, {{1, 6}, {1, 7}, {3, 7}}));
    const QStringList edited = deliveries(m);
    EXPECT_EQ(edited, (QStringList{" 12 |0|12", "1|2|3", "3|0|3"}));
    EXPECT_EQ(m.text(1, 6), QStringLiteral("20")) << "Delete leaves the ordered quantity";
    EXPECT_TRUE(m.isUnsaved(1, 5));

    // Three steps to walk back, each reporting Done.
    while (m.undoStack().canUndo())
        EXPECT_EQ(m.undo(), WorksheetModel::UndoOutcome::Done);
    EXPECT_EQ(deliveries(m), built);
    EXPECT_FALSE(m.hasUnsavedEdits()) << "undone to the build: nothing left to save";
    while (m.undoStack().canRedo())
        m.redo();
    EXPECT_EQ(deliveries(m), edited);

    // Saved, the marks go but the steps stay undoable.
    m.markSaved();
    EXPECT_FALSE(m.hasUnsavedEdits());
    // Undoing past the save moves away from the saved cells, so there is something to save again.
    m.undo();
    EXPECT_TRUE(m.hasUnsavedEdits());

    // A second build on the same model drops every undo and redo step and restores the built
    // cells.
    build(m);
    EXPECT_FALSE(m.undoStack().canUndo());
    EXPECT_FALSE(m.undoStack().canRedo());
    EXPECT_EQ(m.undo(), WorksheetModel::UndoOutcome::Nothing);
    EXPECT_EQ(deliveries(m), built);
}

TEST(WorksheetClerkCommands, DeliverAsOrderedForTheSelectedStores)
{
    WorksheetModel m;
    build(m);
    // Hand edits first: A 3 and B 4 on row 1, A 9 on row 3.
    m.applyEdits({{1, 5, QStringLiteral("3")}, {1, 7, QStringLiteral("4")}, {3, 5, QStringLiteral("9")}});
    // Store A's pair on every row; store B only through its ordered column of row 1.
    m.applyEdits(WorksheetEditing::asOrdered(m, {{1, 4}, {1, 5}, {2, 5}, {3, 5}}));
    EXPECT_EQ(deliveries(m), (QStringList{"10|4|14", "4||4", "0||0"})) << "nothing ordered: 0";
    // Column 6, B's ordered column, selects store B, so row 1's B delivery takes the ordered 20.
    m.applyEdits(WorksheetEditing::asOrdered(m, {{1, 6}}));
    EXPECT_EQ(m.text(1, 7), QStringLiteral("20"));
}

TEST(WorksheetClerkCommands, FilterAndFind)
{
    using Rows = WorksheetFilter::Rows;
    WorksheetModel m;
    build(m);
    // Row 3 now holds an edit, which the Edited filter looks for.
    m.applyEdits({{3, 7, QStringLiteral("1")}});
    // Row 2 marked short, which the Short filter shows.
    m.setRowShortage(2, WorksheetModel::Shortage::Short);
    // Ordered leaves out row 3, never ordered, though it now has a delivery.
    const QList<std::pair<Rows, QList<int>>> cases{
        {Rows::All, {1, 2, 3}},
        {Rows::Ordered, {1, 2}},
        {Rows::Short, {2}},
        {Rows::Edited, {3}},
    };
    for (const auto& [rows, expected] : cases) {
        QList<int> shown;
        for (int r = 1; r <= m.lastRow(); ++r)
            if (WorksheetFilter::shows(m, rows, r))
                shown << r;
        EXPECT_EQ(shown, expected) << int(rows);
    }
    // After the text come the row the search starts after, 0 meaning from the top; the result is a
    // worksheet row, or -1 when nothing matches.
    EXPECT_EQ(WorksheetFilter::findMaterial(m, Rows::All, QStringLiteral("m2"), 0), 2) << "by code, case aside";
    // Searching after row 1 finds no other match, wraps round and comes back to row 1.
    EXPECT_EQ(WorksheetFilter::findMaterial(m, Rows::All, QStringLiteral("奶"), 1), 1) << "round to the top";
    // Under Edited only row 3 is shown, so rows 1 and 2, whose codes also hold M, are passed over.
    EXPECT_EQ(WorksheetFilter::findMaterial(m, Rows::Edited, QStringLiteral("M"), 0), 3) << "only rows shown";
    EXPECT_EQ(WorksheetFilter::findMaterial(m, Rows::All, QStringLiteral("鹽"), 1), -1);
    // A's deliveries: 10 + 4, row 3's empty cell adding nothing.
    EXPECT_EQ(m.columnTotal(5), 14);
}

TEST(WorksheetClerkCommands, AllocationIsOneMarkedStepAndKeepsHandEdits)
{
    WorksheetModel m;
    build(m);
    m.applyEdits({{1, 7, QStringLiteral("15")}}); // by hand: B keeps 15
    WorksheetAllocation::Stock stock;
    // Counts per material as (date, quantity); only counts up to the allocation date are taken.
    stock.counts.insert(QStringLiteral("鮮奶"), {{QDate(2021, 3, 1), 20}, {QDate(2021, 3, 9), 500}});
    // 100 counted against an order of 4, so 麵粉's row stays as proposed.
    stock.counts.insert(QStringLiteral("麵粉"), {{QDate(2021, 3, 1), 100}});
    stock.safetyStock.insert(QStringLiteral("鮮奶"), 2);
    // The last argument false: the safety stock may not be used.
    const auto report = WorksheetAllocation::allocate(m, stock, QDate(2021, 3, 5), false);
    // 鮮奶: 20 counted before the date (the later count does not count), 2 kept as safety stock,
    // B's 15 by hand: A gets 3.
    EXPECT_EQ(deliveries(m), (QStringList{"3|15|18", "4||4", "||0"}));
    // Only 鮮奶 is short, and only its A delivery changes: one material short, one allocated, one
    // cell written.
    EXPECT_EQ(report.shortOfStock, 1);
    EXPECT_EQ(report.allocated, 1);
    EXPECT_EQ(report.cells, 1);
    // The allocated cell is an unsaved edit with the allocation mark; the hand-edited B cell gets
    // no mark.
    EXPECT_TRUE(m.isUnsaved(1, 5));
    EXPECT_TRUE(m.isAllocated(1, 5));
    EXPECT_FALSE(m.isAllocated(1, 7));

    // Run again, each time as if it were the first: from the build, B's hand edit kept.
    const struct {
        // Whether the safety stock may be used in this run.
        bool dipping;
        int counted;
        QString milk; // 鮮奶's row afterwards
        // Cells the run changes; a run changing none adds no undo step.
        int cells;
    } runs[] = {
        {false, 20, "3|15|18", 0}, // the same again changes nothing
        {true, 20, "5|15|20", 1},  // with the safety stock
        {true, 25, "10|15|25", 1}, // enough counted: back to what the build proposed
        {false, 20, "3|15|18", 1},
    };
    // With the safety stock 20 − 15 = 5 go to A; with 25 counted 25 − 15 = 10, A's whole order;
    // then 20 − 2 − 15 = 3 again.
    for (const auto& run : runs) {
        // insert replaces 鮮奶's counts, so the later count of 500 is gone from here on.
        stock.counts.insert(QStringLiteral("鮮奶"), {{QDate(2021, 3, 1), double(run.counted)}});
        const auto again = WorksheetAllocation::allocate(m, stock, QDate(2021, 3, 5), run.dipping);
        EXPECT_EQ(deliveries(m).first(), run.milk) << run.dipping << " " << run.counted;
        EXPECT_EQ(again.cells, run.cells) << run.dipping << " " << run.counted;
        EXPECT_EQ(m.text(1, 7), QStringLiteral("15"));
    }
    // Four steps: the first allocation and the three runs that changed a cell; B's hand edit is an
    // earlier step and stays.
    for (int step = 0; step < 4; ++step)
        m.undo();
    EXPECT_EQ(deliveries(m), (QStringList{"10|15|25", "4||4", "||0"})) << "each run is one step";
    EXPECT_FALSE(m.isAllocated(1, 5));
}

// The undo stack's clean state is the saved worksheet: the save question, the bold marks and the
// filter of edited rows all follow it, whichever way the cells got back to what was saved.
TEST(WorksheetClerkCommands, TheCleanStackIsTheSavedWorksheet)
{
    // Type12 and TypeBuilt type into row 1's A delivery; 10 is what the build put there.
    enum class Act { Type12, TypeBuilt, Undo, Redo, Save };
    // In the sixth case the save happens after the undo, at the built cells, so redoing the 12
    // moves away from what was saved.
    const struct {
        const char* name;
        QList<Act> acts;
        bool clean;
    } cases[] = {
        {"an edit", {Act::Type12}, false},
        {"the edit undone: as built", {Act::Type12, Act::Undo}, true},
        {"the edit saved", {Act::Type12, Act::Save}, true},
        {"undone after the save", {Act::Type12, Act::Save, Act::Undo}, false},
        {"redone to what was saved", {Act::Type12, Act::Save, Act::Undo, Act::Redo}, true},
        {"redone after the undone state was saved", {Act::Type12, Act::Undo, Act::Save, Act::Redo}, false},
        {"the built value typed back", {Act::Type12, Act::TypeBuilt}, true},
        {"that undone", {Act::Type12, Act::TypeBuilt, Act::Undo}, false},
    };
    // Each sequence on a fresh build, then five views of one state checked together.
    for (const auto& c : cases) {
        WorksheetModel m;
        build(m);
        for (const Act act : c.acts) {
            switch (act) {
            case Act::Type12:
                m.setData(m.index(0, 5), QStringLiteral("12"), Qt::EditRole);
                break;
            case Act::TypeBuilt:
                m.setData(m.index(0, 5), QStringLiteral("10"), Qt::EditRole);
                break;
            case Act::Undo:
                EXPECT_EQ(m.undo(), WorksheetModel::UndoOutcome::Done) << c.name;
                break;
            case Act::Redo:
                EXPECT_EQ(m.redo(), WorksheetModel::UndoOutcome::Done) << c.name;
                break;
            case Act::Save:
                m.markSaved();
                break;
            }
        }
        // Clean stack, nothing to save, no bold font, no edited role and the row hidden by the
        // Edited filter must all agree.
        EXPECT_EQ(m.undoStack().isClean(), c.clean) << c.name;
        EXPECT_EQ(m.hasUnsavedEdits(), !c.clean) << c.name;
        const QModelIndex cell = m.index(0, 5);
        EXPECT_EQ(m.data(cell, Qt::FontRole).isValid(), !c.clean) << c.name << ": bold";
        EXPECT_EQ(m.data(cell, WorksheetModel::EditedRole).toBool(), !c.clean) << c.name;
        EXPECT_EQ(WorksheetFilter::shows(m, WorksheetFilter::Rows::Edited, 1), !c.clean) << c.name;
    }
}

TEST(WorksheetClerkCommands, APasteIsOneStep)
{
    WorksheetModel m;
    build(m);
    const QStringList built = deliveries(m);
    // Rows 2 and 3 from column 5: four numbers written; the two empty cells over empty ordered
    // cells are not counted.
    ASSERT_EQ(WorksheetClipboard::paste(m, QStringLiteral("1\t\t2\n3\t\t4"), allRows.mid(1), 5).cells, 4);
    // All four cells make one undo step.
    EXPECT_EQ(m.undoStack().count(), 1);
    int cells = 0;
    // undo reports through the pointer how many cells the step put back.
    EXPECT_EQ(m.undo(&cells), WorksheetModel::UndoOutcome::Done);
    EXPECT_EQ(cells, 4);
    EXPECT_EQ(deliveries(m), built);
    // Back at the build, which is the clean state.
    EXPECT_TRUE(m.undoStack().isClean());
}

// A save that took another clerk's line changed a cell a step remembers: undoing over it would
// lose that line, so the steps go, and what is still unsaved stays so.
TEST(WorksheetClerkCommands, AStepWhoseCellChangedAnotherWayIsNotUndone)
{
    WorksheetModel m;
    build(m);
    // Two steps: A's delivery 12, then B's 15.
    m.setData(m.index(0, 5), QStringLiteral("12"), Qt::EditRole);
    m.setData(m.index(0, 7), QStringLiteral("15"), Qt::EditRole);
    m.setNumber(1, 5, 7); // the other clerk's line, as the save takes it
    // Recomputes row 1's total after a change made outside the undo stack.
    m.calcTotalQty(1);
    m.markSaved();
    // The later step, B's 15, is undone: its cell still holds what the step left there.
    EXPECT_EQ(m.undo(), WorksheetModel::UndoOutcome::Done);
    // A's step remembers 12, but the cell now holds 7, so it is not undone; the outcome says so
    // and the stack is emptied.
    EXPECT_EQ(m.undo(), WorksheetModel::UndoOutcome::CellsChanged);
    // A keeps 7, B is back to 20, total 27.
    EXPECT_EQ(deliveries(m).first(), QStringLiteral("7|20|27"));
    EXPECT_EQ(m.undoStack().count(), 0);
    EXPECT_EQ(m.undo(), WorksheetModel::UndoOutcome::Nothing);
    EXPECT_TRUE(m.hasUnsavedEdits()) << "B's undone edit is not saved yet";
    EXPECT_TRUE(m.isUnsaved(1, 7));
    EXPECT_FALSE(m.isUnsaved(1, 5));
}
