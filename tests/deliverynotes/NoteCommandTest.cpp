/*
 * Exercises the four note commands together: date and shift validation, each command's document
 * settings, per-store layout failures, the preview window each run opens, and the Letter note's
 * quantity lookup modes across database backends. Most tests use an SQLite fixture. The two
 * parameterised suites build one fixture per backend after passing it to DPX_REQUIRE_BACKEND.
 * Preview capture goes through notePreviewFactory, which the fixture replaces. Some tests replace
 * it again, either to keep the canvas or to open a real frmVSPBlank whose modal run the fixture's
 * ui->onModal hook intercepts and rejects.
 */
#include "NotesFixture.h"

#include "db/Connection.h"
#include "db/DatabaseBehaviour.h"
#include "db/TextComparison.h"
#include "deliverynotes/DeliveryNotes.h"
#include "deliverynotes/PrintSOrderLetter.h"
#include "dialogs/PreviewFrame.h"
#include "dialogs/PrintPageView.h"
#include "dialogs/frmVSPBlank.h"
#include "platform/DbConnection.h"

#include <QLabel>
#include <QPushButton>
#include <functional>

namespace
{

using Command = std::function<void(const Selection&, Notifier&)>;
// Each entry pairs a command with its name, which goes into failure messages so a failing loop
// iteration says which command broke.
const QList<QPair<const char*, Command>> Commands{{"cmdPrintD", fmDPX703_cmdPrintD_Click},
                                                  {"cmdPrintLetter", fmDPX703_cmdPrintLetter_Click},
                                                  {"cmdPrintA", fmDPX703_cmdPrintA_Click},
                                                  {"cmdPrintF", fmDPX703_cmdPrintF_Click}};

class NoteCommandTest : public ::testing::Test
{
protected:
    NotesFixture f{Backend::SQLite};
};

// Every command must reject each date with the same message and without any busy call. The dates
// are empty, out of range, not a date, or a two-digit year. No run creates a preview.
TEST_F(NoteCommandTest, AnEmptyOrInvalidDateBuildsNothing)
{
    for (const auto& [name, command] : Commands) {
        for (const char* date : {"", "2024/13/40", "abc", "24/05/17"}) {
            RecordingNotifier n;
            Selection s = NotesFixture::selection({"S01"});
            s.orderDate = QString::fromUtf8(date);
            command(s, n);
            // A fresh notifier per run lets the message list be compared whole, so the check also
            // proves the message appears exactly once.
            EXPECT_EQ(n.messages, QStringList{"請輸入配送日期"}) << name << " " << date;
            EXPECT_EQ(n.busyCalls, 0) << name;
        }
    }
    EXPECT_EQ(f.previewsMade(), 0);
}

// Shift mode Y with no shift id set must stop each command. The message goes both to the message
// list and to the status line.
TEST_F(NoteCommandTest, ShiftModeWithoutAShiftBuildsNothing)
{
    for (const auto& [name, command] : Commands) {
        RecordingNotifier n;
        Selection s = NotesFixture::selection({"S01"});
        s.shiftMatRpt = QStringLiteral("Y");
        command(s, n);
        EXPECT_EQ(n.messages, QStringList{"請指定班別"}) << name;
        EXPECT_EQ(n.statuses, QStringList{"請指定班別"}) << name;
    }
    EXPECT_EQ(f.previewsMade(), 0);
}

// With no stores every command still shows a preview with zero pages, four shows in all, and
// leaves the notifier's busy depth at zero.
TEST_F(NoteCommandTest, NoStoreTakenShowsAnEmptyDocumentWithoutMessage)
{
    for (const auto& [name, command] : Commands) {
        RecordingNotifier n;
        command(NotesFixture::selection({}), n);
        EXPECT_TRUE(n.messages.isEmpty()) << name;
        EXPECT_EQ(f.document().pageCount(), 0) << name;
        EXPECT_EQ(n.busyDepth, 0) << name;
    }
    EXPECT_EQ(f.shows(), 4);
}

// The table gives each command's expected margins and printer. D takes top 1000, bottom 100 and no
// printer name even though m1Printer is set. Letter takes 700 and 600 with the printer. A and F
// take 0 and 100 with the printer.
TEST_F(NoteCommandTest, DocumentSettingsOfEachCommand)
{
    Selection s = NotesFixture::selection({});
    // The canvas records the name as given, so the name need not match an installed printer.
    s.m1Printer = QStringLiteral("No Such Printer");
    const struct {
        Command command;
        double top, bottom;
        QString printer;
    } cases[] = {{fmDPX703_cmdPrintD_Click, 1000, 100, QString()},
                 {fmDPX703_cmdPrintLetter_Click, 700, 600, s.m1Printer},
                 {fmDPX703_cmdPrintA_Click, 0, 100, s.m1Printer},
                 {fmDPX703_cmdPrintF_Click, 0, 100, s.m1Printer}};
    for (const auto& c : cases) {
        std::shared_ptr<PrintCanvas> kept;
        // Replaces the fixture's factory for this iteration. The preview shares its canvas with
        // kept, so the settings can be read after the command has dropped the preview. show does
        // nothing.
        notePreviewFactory() = [&kept] {
            struct Keep : NotePreview {
                std::shared_ptr<PrintCanvas> canvas = std::make_shared<PrintCanvas>();
                PrintCanvas& vsp() override { return *canvas; }
                void show() override {}
            };
            auto preview = std::make_unique<Keep>();
            kept = preview->canvas;
            return std::unique_ptr<NotePreview>(std::move(preview));
        };
        c.command(s, f.notifier);
        // kept is empty only if the command never asked for a preview, which it must do even with
        // no stores.
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->marginTop(), c.top);
        EXPECT_EQ(kept->marginBottom(), c.bottom);
        EXPECT_EQ(kept->marginLeft(), 720);
        EXPECT_EQ(kept->printerName(), c.printer);
        EXPECT_EQ(kept->fontName(), "細明體");
        EXPECT_EQ(kept->orientation(), PrintCanvas::Orientation::Portrait);
        // Separators the commands set for table rows; rowTexts in the fixture joins cells with
        // '|'.
        EXPECT_EQ(kept->tableSeparators(), "|;");
    }
}

// With a malformed type list, each per-store layout call fails and logs under its function name,
// once per store, so twice. The D command still shows a document with one empty page per store.
TEST_F(NoteCommandTest, ALayoutFailureIsLoggedAndTheNextStoreStillPrints)
{
    f.material(QStringLiteral("M1"), QStringLiteral("料"), QStringLiteral("01"), QStringLiteral("個"), 2);
    f.order(QStringLiteral("S01"), QStringLiteral("料"), 1);
    Selection s = NotesFixture::selection({"S01", "S02"});
    // A type list that is not a list of literals never reaches the SQL.
    s.matTypes = QStringLiteral("'01') or ('1'='1");

    fmDPX703_cmdPrintD_Click(s, f.notifier);
    EXPECT_EQ(f.shows(), 1);
    EXPECT_EQ(f.errorLog().count(QStringLiteral("fmDPX703_PrintSOrderA4")), 2);
    EXPECT_EQ(f.document().pageCount(), 2); // a page per store, with nothing drawn on it

    fmDPX703_cmdPrintLetter_Click(s, f.notifier);
    // The Letter run also logs once per store, and it shows its preview, which brings shows to 2.
    EXPECT_EQ(f.errorLog().count(QStringLiteral("PrintSOrderLetter")), 2);

    // M1 counts the rows in the command itself: the command fails and shows nothing.
    fmDPX703_cmdPrintA_Click(s, f.notifier);
    // The A run logs under the command's own name and shows nothing, so shows stays at 2.
    EXPECT_TRUE(f.errorLog().contains(QStringLiteral("fmDPX703_cmdPrintA_Click")));
    EXPECT_EQ(f.shows(), 2);
    // The failed run still leaves the busy depth back at zero.
    EXPECT_EQ(f.notifier.busyDepth, 0);
}

// Each run gets its own frmVSPBlank. onModal records the page count and rejects so the test goes
// on. A for S01 gives 1 page; D for S01 and S02 gives 2, a page per selected store even without
// orders.
TEST_F(NoteCommandTest, EachRunShowsItsOwnBlankPreviewWindow)
{
    f.material(QStringLiteral("M1"), QStringLiteral("料"), QStringLiteral("01"), QStringLiteral("個"), 2);
    f.order(QStringLiteral("S01"), QStringLiteral("料"), 1);
    notePreviewFactory() = windowNotePreview<frmVSPBlank>();
    QList<int> pages;
    f.ui->onModal = [&pages](QDialog& dialog) {
        pages << static_cast<frmVSPBlank&>(dialog).vsp().pageCount();
        return int(QDialog::Rejected);
    };
    fmDPX703_cmdPrintA_Click(NotesFixture::selection({"S01"}), f.notifier);
    fmDPX703_cmdPrintD_Click(NotesFixture::selection({"S01", "S02"}), f.notifier);
    EXPECT_EQ(pages, (QList<int>{1, 2}));
}

// The F run has no negative rows, so its window reports 0 pages, shows the no-returns message and
// a 0 / 0 counter, and disables printing. The A run for the same stores has S01's page, so there
// is no message, the counter reads 1 / 1, and printing is enabled.
TEST_F(NoteCommandTest, AReturnPreviewWithoutReturnsSaysSoInsteadOfABlankPage)
{
    f.material(QStringLiteral("M1"), QStringLiteral("料"), QStringLiteral("01"), QStringLiteral("個"), 2);
    f.order(QStringLiteral("S01"), QStringLiteral("料"), 1); // a delivery, no return
    notePreviewFactory() = windowNotePreview<frmVSPBlank>();
    struct Shown {
        int pages;
        QString message;
        QString counter;
        bool printable;
    };
    QList<Shown> shown;
    f.ui->onModal = [&shown](QDialog& dialog) {
        PreviewFrame& frame = static_cast<frmVSPBlank&>(dialog).frame();
        // Reads the frame's page count, the message on its page view, and the lblPage label and
        // cmdPrint button found by object name.
        shown.append({frame.canvas().pageCount(), frame.pageView()->message(),
                      frame.findChild<QLabel*>(QStringLiteral("lblPage"))->text(),
                      frame.findChild<QPushButton*>(QStringLiteral("cmdPrint"))->isEnabled()});
        return int(QDialog::Rejected);
    };
    fmDPX703_cmdPrintF_Click(NotesFixture::selection({"S01", "S02"}), f.notifier);
    // The same stores' delivery notes have a page: nothing is said over it.
    fmDPX703_cmdPrintA_Click(NotesFixture::selection({"S01", "S02"}), f.notifier);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].pages, 0);
    EXPECT_EQ(shown[0].message, QStringLiteral("沒有退貨資料"));
    EXPECT_EQ(shown[0].counter, QStringLiteral("0 / 0"));
    EXPECT_FALSE(shown[0].printable);
    EXPECT_EQ(shown[1].pages, 1);
    EXPECT_TRUE(shown[1].message.isEmpty());
    EXPECT_EQ(shown[1].counter, QStringLiteral("1 / 1"));
    EXPECT_TRUE(shown[1].printable);
    EXPECT_TRUE(f.notifier.messages.isEmpty());
}

// The Letter note's quantities read once per store, joined to the master on the server, or with
// the per-row queries sent in batches, equal those asked row by row, on every backend.
class LetterQuantityModes : public ::testing::TestWithParam<Backend>
{
};

// The seeded names include an apostrophe, a trailing blank, two names differing only in case, a
// material with no order and one with a null quantity.
TEST_P(LetterQuantityModes, EveryLookupGivesTheSameDocumentAsPerRowQueries)
{
    DPX_REQUIRE_BACKEND(GetParam());
    NotesFixture f(GetParam());
    const QStringList names{"鮮奶", "O'Neil 餅乾", "空白 ", "Case", "case", "無訂單", "空值"};
    for (int i = 0; i < names.size(); ++i)
        f.material(QStringLiteral("P%1").arg(i), names[i], QStringLiteral("01"), QStringLiteral("個"), 1);
    // Enough further materials for the batched queries to take more than one statement.
    for (int i = 0; i < 60; ++i) {
        const QString name = QStringLiteral("填充%1").arg(i);
        f.material(QStringLiteral("Q%1").arg(i, 2, 10, QLatin1Char('0')), name, QStringLiteral("01"),
                   QStringLiteral("個"), 1);
        if (i % 3 == 0)
            f.order(QStringLiteral("S01"), name, i + 1);
    }
    f.order(QStringLiteral("S01"), QStringLiteral("鮮奶"), 2.5);
    f.order(QStringLiteral("S01"), QStringLiteral("鮮奶"), 7); // a second row: the first one answers
    f.order(QStringLiteral("S01"), QStringLiteral("O'Neil 餅乾"), 4);
    f.order(QStringLiteral("S01"), QStringLiteral("空白"), 6); // the master's name has a trailing blank
    f.order(QStringLiteral("S01"), QStringLiteral("case"), 8);
    f.order(QStringLiteral("S01"), QStringLiteral("空值"), QVariant());
    // This row and the ones below carry another order number, another store or another day. The
    // expected rows skip item 4, Case, while case keeps its 8, so none of these rows may answer.
    f.order(QStringLiteral("S01"), QStringLiteral("Case"), 9, QStringLiteral("DPX1"));
    f.order(QStringLiteral("S02"), QStringLiteral("Case"), 10);
    f.order(QStringLiteral("S01"), QStringLiteral("Case"), 11, QStringLiteral("DPX"), QVariant(),
            QStringLiteral("2024/05/18"));
    f.order(QStringLiteral("S01"), QStringLiteral("鮮奶"), -1, QStringLiteral("DPX2"));

    // The servers also as installations have them with blank-padded names: in the master only, then
    // in both tables (SQLite does not pad).
    QList<QStringList> columns{{}};
    if (GetParam() != Backend::SQLite)
        columns << QStringList{"ALTER TABLE MatList ALTER COLUMN MatName TYPE CHAR(40)"}
                << QStringList{"ALTER TABLE MATORDER ALTER COLUMN MatName TYPE CHAR(40)"};
    for (int variant = 0; variant < columns.size(); ++variant) {
        for (const QString& alter : columns[variant])
            f.db().exec(alter);
        // Reopening makes the connection reread the name comparison after the alteration. The rule
        // read from it is passed to every mode.
        DBConn().open(); // a connection learns how the tables compare names once
        const TextComparison::Rule orderNames =
            DatabaseBehaviour::of(DBConn()).texts().rule(TextComparison::Column::OrderMaterialName);
        // Each variant runs four selections: with and without shift 2, and with and without
        // printQty0.
        for (const bool shift : {false, true}) {
            for (const bool qty0 : {false, true}) {
                Selection s = NotesFixture::selection({"S01"});
                s.printQty0 = qty0;
                if (shift) {
                    s.shiftMatRpt = QStringLiteral("Y");
                    s.shiftId = QStringLiteral("2");
                }
                PrintCanvas perRow;
                PrintCanvas perStore;
                PrintCanvas joined;
                PrintCanvas batched;
                // Each mode builds the same store's Letter note on its own canvas, so the
                // documents can be compared row by row.
                for (auto [canvas, mode] : {std::pair{&perRow, LetterQuantities::Mode::PerRow},
                                            std::pair{&perStore, LetterQuantities::Mode::PerStore},
                                            std::pair{&joined, LetterQuantities::Mode::Joined},
                                            std::pair{&batched, LetterQuantities::Mode::Batched}}) {
                    canvas->StartDocument();
                    PrintSOrderLetter(*canvas, s, QStringLiteral("2024/05/17"), QString(),
                                      QStringLiteral("S01"), mode, orderNames);
                    canvas->EndDocument();
                }
                // Per-row lookup is the reference. Each other mode must give the same page count
                // and the same row texts on every page.
                ASSERT_GT(perRow.pageCount(), 0);
                for (const PrintCanvas* other : {&perStore, &joined, &batched}) {
                    ASSERT_EQ(perRow.pageCount(), other->pageCount());
                    for (int p = 0; p < perRow.pageCount(); ++p)
                        EXPECT_EQ(rowTexts(perRow.document().page(p)), rowTexts(other->document().page(p)))
                            << variant << shift << qty0;
                }
                // Only the unaltered, no-shift, no-zero-quantity run is checked against literal
                // rows. Item numbers follow master order, so 4 is absent.
                if (variant == 0 && !shift && !qty0)
                    EXPECT_EQ(rowTexts(perRow.document().page(0)).mid(2, 4),
                              (QStringList{"1|鮮奶|個|2.5|", "2|O'Neil 餅乾|個|4|", "3|空白 |個|6|",
                                           "5|case|個|8|"}));
            }
        }
    }
    // No run of any mode, variant or selection may write to the error log.
    EXPECT_TRUE(f.errorLog().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, LetterQuantityModes, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

// The delivery-order conditions on each backend's date column.
class NotesOnBackends : public ::testing::TestWithParam<Backend>
{
};

// One material with orders of 2 and -1 on the fixture's day and 5 on another day. Each layout must
// read only the first two.
TEST_P(NotesOnBackends, EveryLayoutReadsTheDaysDeliveryOrders)
{
    DPX_REQUIRE_BACKEND(GetParam());
    NotesFixture f(GetParam());
    f.material(QStringLiteral("B1"), QStringLiteral("麵粉"), QStringLiteral("01"), QStringLiteral("袋"), 12.5,
               QStringLiteral("乾貨"));
    f.order(QStringLiteral("S01"), QStringLiteral("麵粉"), 2, QStringLiteral("DPX"), QStringLiteral("B1"));
    f.order(QStringLiteral("S01"), QStringLiteral("麵粉"), -1, QStringLiteral("DPX"), QStringLiteral("B1"));
    f.order(QStringLiteral("S01"), QStringLiteral("麵粉"), 5, QStringLiteral("DPX"), QStringLiteral("B1"),
            QStringLiteral("2024/05/16"));
    Selection s = NotesFixture::selection({"S01"});
    s.matTypes = QStringLiteral("'01'");

    fmDPX703_cmdPrintD_Click(s, f.notifier);
    // D prints the negative row as is, with the remark in the last cell: 12.5 × 2 = 25 and 12.5 ×
    // -1 = -12.5, total 12.5. The other day's 5 is absent.
    EXPECT_EQ(
        rowTexts(f.document().page(0)).mid(2),
        (QStringList{"1|B1|麵粉|袋|12.5|2|25|乾貨", "2|B1|麵粉|袋|12.5|-1|-12.5|乾貨", "|||||合 計|12.5|"}));
    fmDPX703_cmdPrintF_Click(s, f.notifier);
    // F shows only the return, flipped to 1.
    EXPECT_TRUE(rowTexts(f.document().page(0)).contains("1|B1|麵粉|袋|12.5|1|12.5|"));
    s.custApp = QStringLiteral("MORVA");
    fmDPX703_cmdPrintA_Click(s, f.notifier);
    // With the customer setting, A prints its own total row, and the value is again 12.5.
    EXPECT_TRUE(rowTexts(f.document().page(0)).contains("|總    計|12.5"));
    EXPECT_TRUE(f.errorLog().isEmpty()) << f.errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, NotesOnBackends, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

} // namespace
