/*
 * Exercises the report preview windows through their widget trees: the shared frmPrint instance
 * and standalone frmVSPBlank windows are filled with pages by drawPages, then driven with clicks,
 * keys and wheel events, and their buttons and labels are looked up by object name. The fixture's
 * ScopedRecordingUi captures every message box, modal show and save dialog, so tests assert on
 * recording->boxes, modalShows and saveProposals instead of waiting on a user. TearDown hides the
 * singleton and resets globals, because frmPrint::instance() keeps its state from one test to the
 * next. Tests that need an installed printer or pdftotext skip or stop early when the machine
 * lacks them.
 */
#include "app/Utilities.h"
#include "app/globals.h"
#include "dialogs/PreviewFrame.h"
#include "dialogs/PreviewToolbar.h"
#include "dialogs/PrintPageView.h"
#include "dialogs/frmPrint.h"
#include "dialogs/frmVSPBlank.h"
#include "support/RecordingUi.h"
#include "ui/CanvasPrinter.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{

// Finds a descendant button by object name and returns null when none matches, so callers that
// dereference the result at once depend on the window having that button.
QPushButton* button(QWidget& window, const char* name)
{
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Builds `pages` pages, each holding a numbered paragraph and a one-row, two-column table whose
// second cell is the zero-based page index. BreakPage runs only between pages, so 3 pages give 2
// breaks. With 0 the document is started and ended empty.
void drawPages(PrintCanvas& vsp, int pages)
{
    vsp.StartDocument();
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            vsp.BreakPage();
        vsp.AddParagraph(QStringLiteral("第%1頁").arg(p + 1));
        vsp.PrintTable(QStringLiteral("<1000|>800;"), QStringLiteral("品名|數量;"),
                       QStringLiteral("白菜|%1;").arg(p));
    }
    vsp.EndDocument();
}

// The recording member lives for the whole test, so any dialog or message box raised during it is
// captured instead of shown.
class PreviewWindows : public ::testing::Test
{
protected:
    // The frmPrint singleton outlives each test, so it is hidden here and the globals are reset;
    // otherwise a visible window or a global value would carry into the next test.
    void TearDown() override
    {
        frmPrint::instance().hide();
        app::resetGlobals();
    }
    ScopedRecordingUi recording;
};

TEST_F(PreviewWindows, ReportWindowIsLoadedOnceWithItsButtons)
{
    frmPrint& w = frmPrint::instance();
    // Two calls must return the same object: the report window is created once and then reused.
    EXPECT_EQ(&w, &frmPrint::instance());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("報表預覽畫面"));
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"cmdSetupPrinter", "指定印表機"},
                   {"cmdFirst", "第一頁"},
                   {"cmdPrevious", "上一頁"},
                   {"cmdNext", "下一頁"},
                   {"cmdLast", "最後一頁"},
                   {"cmdSaveXLS", "存檔XLS"},
                   {"cmdSaveDoc", "存檔CSV"},
                   {"cmdSavePdf", "存檔PDF"},
                   {"cmdPrintPage", "列印本頁"},
                   {"cmdPrint", "&P 列印"},
                   {"cmdExit", "離開"}};
    // Starts above and to the left of any real position, so the first button always passes the
    // order check.
    QPoint last(-1, -1);
    // ResetPage with a column count shows the export buttons (see ExportButtonsFollowResetPage),
    // so all eleven buttons are laid out before their positions are read.
    w.report().ResetPage(5);
    w.showPreview();
    for (const auto& b : buttons) {
        QPushButton* p = button(w, b.name);
        ASSERT_TRUE(p) << b.name;
        EXPECT_EQ(p->text(), QString::fromUtf8(b.caption));
        EXPECT_FALSE(p->toolTip().isEmpty());
        // In this order as one reads them: left to right, on to the next row where the bar wraps.
        const QPoint at = p->mapTo(&w, QPoint());
        // A later button must sit on a lower row, or on the same row further to the right.
        EXPECT_TRUE(at.y() > last.y() || (at.y() == last.y() && at.x() > last.x())) << b.name;
        // Each button must lie wholly inside the window, so wrapping never pushes a button out of
        // sight.
        EXPECT_TRUE(w.rect().contains(QRect(at, p->size()))) << b.name;
        last = at;
    }
}

TEST_F(PreviewWindows, ExportButtonsFollowResetPage)
{
    frmPrint& w = frmPrint::instance();
    // Without a column count no export grid is offered and both export buttons hide; ResetPage(7)
    // shows them again.
    w.report().ResetPage();
    EXPECT_TRUE(button(w, "cmdSaveXLS")->isHidden());
    EXPECT_TRUE(button(w, "cmdSaveDoc")->isHidden());
    w.report().ResetPage(7);
    EXPECT_FALSE(button(w, "cmdSaveXLS")->isHidden());
    EXPECT_FALSE(button(w, "cmdSaveDoc")->isHidden());
}

TEST_F(PreviewWindows, PageButtonsStayWithinTheDocument)
{
    frmPrint& w = frmPrint::instance();
    w.report().ResetPage();
    drawPages(w.vsp(), 3);
    w.showPreview();
    // Previous on page 1 stays at 1 and Next on the last page stays at 3: navigation stops at the
    // document's ends instead of wrapping or failing.
    const struct {
        const char* button;
        int page;
    } steps[] = {{"cmdPrevious", 1}, {"cmdNext", 2}, {"cmdNext", 3},    {"cmdNext", 3},
                 {"cmdFirst", 1},    {"cmdLast", 3}, {"cmdPrevious", 2}};
    for (const auto& s : steps) {
        button(w, s.button)->click();
        EXPECT_EQ(w.vsp().previewPage(), s.page) << s.button;
    }
    // After the final step the label reads current page over page count.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblPage"))->text(), QStringLiteral("2 / 3"));
    // Steps that stop at an end raise no message box.
    EXPECT_TRUE(recording->boxes.isEmpty());
}

TEST_F(PreviewWindows, FreeToolbarAreaTogglesTheZoomAndEscHides)
{
    frmPrint& w = frmPrint::instance();
    w.report().ResetPage();
    drawPages(w.vsp(), 1);
    w.showPreview();
    PreviewToolbar* bar = w.frame().vsFrame();
    // The point lies 5 pixels from the bar's right edge at mid-height, and the next line asserts
    // that no child widget is there, so the click lands on the bar itself.
    const QPoint free(bar->width() - 5, bar->height() / 2);
    ASSERT_EQ(bar->childAt(free), nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, free);
    // The first click sets zoom 80 and the second returns to PageView, so clicks on the free area
    // toggle between the two.
    EXPECT_EQ(w.vsp().zoom(), 80);
    EXPECT_GT(w.frame().pageView()->width(), 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, free);
    EXPECT_EQ(w.vsp().zoom(), PrintCanvas::PageView);

    EXPECT_TRUE(w.isVisible());
    // Escape only hides the window; showing it again finds the same single page.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // Only hidden: the same window and its document come back.
    w.showPreview();
    EXPECT_EQ(w.vsp().pageCount(), 1);
    // cmdExit also hides rather than destroys.
    button(w, "cmdExit")->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PreviewWindows, PageKeysWalkTheDocument)
{
    // A blank window owns its canvas, unlike the frmPrint singleton.
    frmVSPBlank w;
    drawPages(w.vsp(), 3);
    w.show();
    // Key clicks reach only the active window, so the test waits for activation before sending
    // any.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // PageUp on page 1 and PageDown on page 3 stay put, while End and Home jump to the last and
    // first pages.
    const struct {
        Qt::Key key;
        int page;
    } steps[] = {{Qt::Key_PageUp, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_End, 3},
                 {Qt::Key_PageDown, 3}, {Qt::Key_Home, 1}};
    for (const auto& s : steps) {
        QTest::keyClick(&w, s.key);
        EXPECT_EQ(w.vsp().previewPage(), s.page) << s.key;
    }
}

TEST_F(PreviewWindows, ZoomFitsThePageOrItsWidthOrStepsThroughPercentages)
{
    frmVSPBlank w;
    drawPages(w.vsp(), 1);
    // A fixed size makes the fit-page and fit-width results comparable with the viewport measured
    // below.
    w.resize(1000, 760);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    PreviewFrame& frame = w.frame();
    PrintPageView* view = frame.pageView();
    auto* scroll = w.findChild<QScrollArea*>(QStringLiteral("vspScroll"));
    // A new window starts in fit-page mode; `fitted` keeps the percentage that mode gives at this
    // size.
    ASSERT_EQ(frame.zoom(), PreviewZoom::fitPage());
    const double fitted = view->shownPercent();
    EXPECT_LE(view->paperRect().height(), scroll->viewport()->height()) << "the whole page in view";

    // + steps up from what the page shows now; - steps back down; the canvas keeps the percentage.
    QTest::keyClick(&w, Qt::Key_Plus);
    // Plus steps from the fitted percentage now shown, not from 100, and the canvas zoom takes
    // that stepped value.
    EXPECT_EQ(frame.zoom(), PreviewZoom::percent(PreviewZoom::stepIn(fitted)));
    EXPECT_EQ(w.vsp().zoom(), PreviewZoom::stepIn(fitted));
    QTest::keyClick(&w, Qt::Key_Minus);
    QTest::keyClick(&w, Qt::Key_Minus);
    // One plus followed by two minus steps lands below the fitted percentage.
    EXPECT_LT(view->shownPercent(), fitted);

    button(w, "cmdZoom100")->click();
    // At 100 percent the paper's pixel width equals the page width in twips divided by twips per
    // pixel, within one pixel.
    EXPECT_NEAR(view->paperRect().width(), w.vsp().document().page(0).width / twips::perPixel(), 1.0);

    button(w, "cmdFitWidth")->click();
    // Fit width leaves a 12-pixel margin on each side of the paper, with 2 pixels of tolerance.
    EXPECT_NEAR(view->paperRect().width(), scroll->viewport()->width() - 2 * 12, 2.0);
    EXPECT_GT(view->height(), scroll->viewport()->height()) << "a page as wide as the view scrolls";

    // Ctrl+wheel zooms; the plain wheel is left to scrolling.
    const double before = view->shownPercent();
    const QPointF at(scroll->viewport()->rect().center());
    // A vertical delta of 120 with Ctrl held is one notch up; the event is sent straight to the
    // viewport, which receives the scroll area's wheel events.
    QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroll->viewport(), &wheel);
    EXPECT_GT(view->shownPercent(), before);

    button(w, "cmdFitPage")->click();
    // Fit page sets the canvas zoom back to PageView and returns to the fitted percentage within
    // half a percent.
    EXPECT_EQ(w.vsp().zoom(), PrintCanvas::PageView);
    EXPECT_NEAR(view->shownPercent(), fitted, 0.5);
}

TEST_F(PreviewWindows, PrintingAnEmptyDocumentDoesNothing)
{
    frmVSPBlank w;
    // Started and ended with nothing drawn, so the document has zero pages.
    w.vsp().StartDocument();
    w.vsp().EndDocument();
    // Each button is clicked and then must be disabled; a disabled QPushButton ignores click(), so
    // nothing may be recorded.
    for (const char* name : {"cmdSetupPrinter", "cmdPrint", "cmdPrintPage", "cmdSavePdf"}) {
        button(w, name)->click();
        // Nothing to print or copy: the buttons are off rather than silently doing nothing.
        EXPECT_FALSE(button(w, name)->isEnabled()) << name;
    }
    EXPECT_EQ(recording->modalShows, 0);
    EXPECT_TRUE(recording->boxes.isEmpty());
    // An empty document shows zero of zero.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblPage"))->text(), QStringLiteral("0 / 0"));
    // Drawing a page later enables printing and updates the label without the window being
    // reopened.
    drawPages(w.vsp(), 1);
    EXPECT_TRUE(button(w, "cmdPrint")->isEnabled());
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblPage"))->text(), QStringLiteral("1 / 1"));
}

TEST_F(PreviewWindows, WithoutAPrinterPrintingSaysSoAndNothingFails)
{
    // The checks only hold on a machine with no installed printer; anywhere else the test is
    // skipped.
    if (!CanvasPrinter::installedPrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    frmVSPBlank w;
    drawPages(w.vsp(), 2);
    for (const char* name : {"cmdSetupPrinter", "cmdPrint", "cmdPrintPage"}) {
        // Cleared before each click so that exactly one box per button is checked.
        recording->boxes.clear();
        button(w, name)->click();
        ASSERT_EQ(recording->boxes.size(), 1) << name;
        EXPECT_TRUE(recording->boxes[0].text.contains(QStringLiteral("沒有安裝印表機"))) << name;
    }
    EXPECT_EQ(recording->modalShows, 0);
    // Print stays enabled: a missing printer is not treated like an empty document.
    EXPECT_TRUE(button(w, "cmdPrint")->isEnabled());
    EXPECT_GE(recording->pointerResets, 1);
}

TEST_F(PreviewWindows, SavePdfWritesTheWholeReport)
{
    QTemporaryDir dir;
    // CustName is a global that TearDown resets.
    CustName = QStringLiteral("好味道連鎖餐飲");
    frmPrint& w = frmPrint::instance();
    w.report().ResetPage(2);
    w.report().fvHeader = QStringLiteral("分店配送表-2021/03/05");
    w.report().fvProgID = QStringLiteral("DPX703(A)");
    drawPages(w.vsp(), 2);

    recording->saveAnswers << QString(); // cancelled: nothing written
    button(w, "cmdSavePdf")->click();
    // The proposed name comes from fvHeader with each slash turned into a hyphen and ".pdf"
    // appended, so a header ending "2021/03/05" proposes a name ending "2021-03-05.pdf".
    EXPECT_EQ(QFileInfo(recording->saveProposals.value(0)).fileName(),
              QStringLiteral("分店配送表-2021-03-05.pdf"));
    EXPECT_EQ(recording->saveSuffixes.value(0), QStringLiteral("pdf"));

    // The dialog gave the name its suffix; the copy is written under the name it returned, and
    // the window names the file.
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    // This time the save dialog answers with a real path inside the temporary directory.
    recording->saveAnswers << path;
    button(w, "cmdSavePdf")->click();
    ASSERT_TRUE(QFile::exists(path));
    // Exactly one file in the directory: no temporary or second copy is left beside the PDF.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(recording->boxes.isEmpty());
    // The notice label ends with the path that was saved.
    EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("lblNotice"))->text().endsWith(path));
    recording->saveAnswers << QString();
    button(w, "cmdSavePdf")->click();
    // The third proposal sits in the folder of the last saved file, so the window remembers where
    // it saved.
    EXPECT_EQ(QFileInfo(recording->saveProposals.value(2)).absolutePath(), QFileInfo(path).absolutePath());
    // Checking the PDF's text needs pdftotext; without it the test ends after the file checks.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Heading name, title, last page number, a table cell and the program code must all come back
    // from the PDF, so the saved copy carries every page along with its heading and footer.
    for (const QString& expected :
         {QStringLiteral("好味道連鎖餐飲"), QStringLiteral("分店配送表-2021/03/05"),
          QStringLiteral("頁次:2/2"), QStringLiteral("白菜"), QStringLiteral("程式編號:DPX703(A)")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
}

TEST_F(PreviewWindows, BlankWindowShowsOnlyWhatWasDrawn)
{
    CustName = QStringLiteral("好味道連鎖餐飲");
    frmVSPBlank first;
    EXPECT_EQ(first.windowTitle(), QStringLiteral("報表預覽畫面"));
    // A blank window hides XLS export but offers PDF.
    EXPECT_TRUE(button(first, "cmdSaveXLS")->isHidden());
    EXPECT_FALSE(button(first, "cmdSavePdf")->isHidden());
    drawPages(first.vsp(), 2);
    for (int i = 0; i < 2; ++i) {
        const PrintPage& page = first.vsp().document().page(i);
        // One text per page, no pictures and no overlay text: the blank window adds no heading,
        // footer or logo to what was drawn.
        EXPECT_EQ(page.texts.size(), 1u);
        EXPECT_TRUE(page.pictures.empty());
        for (const PrintText& t : page.texts)
            EXPECT_FALSE(t.overlay);
    }
    // Under recording the modal show returns Rejected without any user action, and the show is
    // counted.
    EXPECT_EQ(first.showPreview(), QDialog::Rejected);
    EXPECT_EQ(recording->modalShows, 1);

    // A second run has its own window and document.
    frmVSPBlank second;
    drawPages(second.vsp(), 1);
    // Each window keeps its own page count, so drawing in the second leaves the first at 2.
    EXPECT_EQ(first.vsp().pageCount(), 2);
    EXPECT_EQ(second.vsp().pageCount(), 1);
}

TEST_F(PreviewWindows, ModalBlankWindowClosesWithExit)
{
    frmVSPBlank w;
    drawPages(w.vsp(), 1);
    // Replaces the recorded modal show with a real exec; a zero-delay timer clicks Exit once the
    // dialog's event loop runs, which ends exec.
    recording->onModal = [](QDialog& d) {
        QTimer::singleShot(0, &d, [&d] { d.findChild<QPushButton*>(QStringLiteral("cmdExit"))->click(); });
        return d.exec();
    };
    w.showPreview();
    EXPECT_FALSE(w.isVisible());
    // Shown modally, the window was maximized.
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
}

TEST_F(PreviewWindows, SharedBlankWindowListsThePrinters)
{
    frmVSPBlank& shared = frmVSPBlank::shared();
    EXPECT_EQ(&shared, &frmVSPBlank::shared());
    EXPECT_FALSE(shared.isVisible());
    // The printer list offered matches Qt's list of available printers.
    EXPECT_EQ(CanvasPrinter::installedPrinters(), QPrinterInfo::availablePrinterNames());
}

TEST_F(PreviewWindows, FiveHundredPagesPageByPage)
{
    frmPrint& w = frmPrint::instance();
    w.report().ResetPage();
    // 500 pages check footer numbering and navigation at scale.
    drawPages(w.vsp(), 500);
    ASSERT_EQ(w.vsp().pageCount(), 500);
    // Page index 499 carries the footer with 500 of 500, so the total is known on every page.
    EXPECT_TRUE(w.vsp().document().pageTexts(499).contains(QStringLiteral("頁次:500/500")));
    w.showPreview();
    button(w, "cmdLast")->click();
    button(w, "cmdPrevious")->click();
    // Last followed by Previous leaves page 499 (one-based).
    EXPECT_EQ(w.vsp().previewPage(), 499);
    const QImage shot = w.frame().pageView()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // When the variable is set, a screenshot of the whole window is saved to the path it names.
    if (qEnvironmentVariableIsSet("DPX_KEEP_SCREEN"))
        w.grab().save(qEnvironmentVariable("DPX_KEEP_SCREEN"));
}

} // namespace
