/*
 * Tests the report preview (the frmPrint singleton) and the note preview (a modal frmVSPBlank) on
 * three screen sizes. MainWindowOn puts a main window on the screen under test, and the preview
 * opens there. withPreview opens either kind with three numbered pages and runs a check while it
 * is shown. The remaining tests cover remembered sizes, which are stored per kind in the settings
 * and clamped to the screen, and the PreviewPlacement text and clamping helpers.
 */
#include "dialogs/PreviewFrame.h"
#include "dialogs/PrintPageView.h"
#include "dialogs/frmPrint.h"
#include "dialogs/frmVSPBlank.h"
#include "mainwin/SettingsFixture.h"
#include "platform/SettingsStore.h"
#include "support/NumberedPages.h"
#include "support/RecordingUi.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace
{

// Returns the first screen of that size, or null when none has it.
QScreen* screenOfSize(const QSize& size)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().size() == size)
            return screen;
    return nullptr;
}

// The widget's rectangle in global coordinates, so rectangles of different widgets can be
// compared.
QRect globalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint()), widget.size());
}

/** A stand-in for the main window on \a screen: the previews open on the screen it is on. */
class MainWindowOn
{
public:
    // Saves the current MainForm and restores it on destruction, so the replacement lasts only for
    // the scope. The window sits 40,60 inside the free area.
    explicit MainWindowOn(QScreen* screen) : m_previous(MainForm)
    {
        m_window.setScreen(screen);
        m_window.setGeometry(QRect(screen->availableGeometry().topLeft() + QPoint(40, 60), QSize(400, 300)));
        m_window.show();
        MainForm = &m_window;
    }
    ~MainWindowOn() { MainForm = m_previous; }

private:
    QWidget* m_previous;
    QWidget m_window;
};

enum class Kind { Summary, Note };

struct FitCase {
    QSize screen;
    Kind kind;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << (c.kind == Kind::Summary ? "summary" : "note") << " on " << c.screen.width() << "x"
        << c.screen.height();
}

class PreviewScreens : public ::testing::Test
{
protected:
    // Hides the singleton so the next test finds it closed.
    void TearDown() override { frmPrint::instance().hide(); }

    /**
     * Opens the preview of \a kind, three pages long, as the program does (the summary's with
     * its export buttons) and runs \a check while it is shown.
     */
    void withPreview(Kind kind, const std::function<void(QDialog&, PreviewFrame&)>& check)
    {
        // The summary preview is a shared window shown without a modal loop, so the check runs
        // directly and cmdExit closes it.
        if (kind == Kind::Summary) {
            frmPrint& window = frmPrint::instance();
            window.report().ResetPage(5);
            drawNumberedPages(window.vsp(), 3);
            window.showPreview();
            check(window, window.frame());
            window.frame().findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
            return;
        }
        // The note preview goes through the modal hook. It must be set before showPreview, shows
        // the dialog, runs the check and returns 0 as its result.
        recording->onModal = [&](QDialog& dialog) {
            dialog.show();
            auto& window = static_cast<frmVSPBlank&>(dialog);
            check(window, window.frame());
            window.frame().findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
            return 0;
        };
        frmVSPBlank window;
        drawNumberedPages(window.vsp(), 3);
        window.showPreview();
    }

    // A settings folder for this test only, so no remembered size carries over between tests.
    ScopedSettingsDir store;
    // Records dialogs instead of showing them, and provides the onModal hook that withPreview sets
    // for the note preview.
    ScopedRecordingUi recording;
};

class PreviewFit : public PreviewScreens, public ::testing::WithParamInterface<FitCase>
{
};

TEST_P(PreviewFit, WindowAndEveryButtonLieOnTheScreenAndPageWidthFitsWhatIsSeen)
{
    QScreen* screen = screenOfSize(GetParam().screen);
    ASSERT_TRUE(screen) << "tests/screens/screens.json gives the offscreen platform this screen";
    const MainWindowOn main(screen);
    const QRect room = screen->availableGeometry();
    withPreview(GetParam().kind, [&](QDialog& window, PreviewFrame& frame) {
        EXPECT_TRUE(room.contains(window.frameGeometry()))
            << "frame " << window.frameGeometry().width() << "x" << window.frameGeometry().height();
        // A window manager keeps a window at least its minimum size: that must fit too.
        EXPECT_LE(window.minimumSizeHint().width(), room.width());
        EXPECT_LE(window.minimumSizeHint().height(), room.height());
        const QRect inside = globalRect(window);
        int buttons = 0;
        for (const QPushButton* b : frame.findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(&window))
                continue;
            ++buttons;
            EXPECT_TRUE(inside.contains(globalRect(*b))) << b->objectName().toStdString();
        }
        // The summary shows three more buttons than the note, which are its export buttons.
        EXPECT_EQ(buttons, GetParam().kind == Kind::Summary ? 17 : 14);
        for (const char* name : {"cmdZoomIn", "cmdFitPage", "cmdFitWidth", "cmdZoom100", "cmdExit"})
            EXPECT_TRUE(frame.findChild<QPushButton*>(QString::fromLatin1(name))->isVisible()) << name;

        // The page as wide as the part of the view one sees, its scroll bar on the screen.
        frame.findChild<QPushButton*>(QStringLiteral("cmdFitWidth"))->click();
        auto* scroll = frame.findChild<QScrollArea*>(QStringLiteral("vspScroll"));
        const QRect viewport = globalRect(*scroll->viewport());
        EXPECT_TRUE(inside.contains(viewport));
        EXPECT_TRUE(inside.contains(globalRect(*scroll->verticalScrollBar())));
        // Fitting the width leaves a 12-pixel margin on each side, within 2 pixels. For example, a
        // viewport 1000 wide gives paper about 976 wide.
        EXPECT_NEAR(frame.pageView()->paperRect().width(), viewport.width() - 2 * 12, 2.0);
        frame.findChild<QPushButton*>(QStringLiteral("cmdFitPage"))->click();
        // Fitting the page makes the whole paper height fit in the viewport.
        EXPECT_LE(frame.pageView()->paperRect().height(), viewport.height());
    });
}

INSTANTIATE_TEST_SUITE_P(
    ScreenAndKind, PreviewFit,
    ::testing::Values(FitCase{{1280, 1024}, Kind::Summary}, FitCase{{1280, 1024}, Kind::Note},
                      FitCase{{1366, 768}, Kind::Summary}, FitCase{{1366, 768}, Kind::Note},
                      FitCase{{1920, 1080}, Kind::Summary}, FitCase{{1920, 1080}, Kind::Note}),
    [](const ::testing::TestParamInfo<FitCase>& info) {
        // Builds names such as "SummaryOn1366x768".
        return std::string(info.param.kind == Kind::Summary ? "Summary" : "Note") + "On" +
               std::to_string(info.param.screen.width()) + "x" + std::to_string(info.param.screen.height());
    });

TEST_F(PreviewScreens, ARememberedSizeLargerThanTheScreenIsClamped)
{
    // A stored note size far larger than the 1366 x 768 screen, with the window not maximized.
    settings::save(QStringLiteral("DPX"), QStringLiteral("DPX703"), QStringLiteral("NotePreviewSize"),
                   QStringLiteral("2400x1600"));
    settings::save(QStringLiteral("DPX"), QStringLiteral("DPX703"), QStringLiteral("NotePreviewMaximized"),
                   QStringLiteral("N"));
    QScreen* screen = screenOfSize({1366, 768});
    ASSERT_TRUE(screen);
    const MainWindowOn main(screen);
    withPreview(Kind::Note, [&](QDialog& window, PreviewFrame&) {
        EXPECT_FALSE(window.isMaximized());
        EXPECT_TRUE(screen->availableGeometry().contains(window.frameGeometry()));
        // The clamped window still takes most of the screen width.
        EXPECT_GT(window.width(), 1200) << "as large as the screen allows";
    });
}

TEST_F(PreviewScreens, TheSizeTheClerkLeftIsKeptPerKindAndAnUntouchedWindowWritesNothing)
{
    // Reads one remembered value from the settings section the previews write to.
    const auto stored = [](const char* key) {
        return settings::get(QStringLiteral("DPX"), QStringLiteral("DPX703"), QString::fromLatin1(key));
    };
    {
        const MainWindowOn main(screenOfSize({1920, 1080}));
        // On its first showing, the note preview opens maximized; left untouched, it stores no
        // size and no maximized flag.
        withPreview(Kind::Note, [](QDialog& window, PreviewFrame&) { EXPECT_TRUE(window.isMaximized()); });
        EXPECT_TRUE(stored("NotePreviewMaximized").isEmpty());
        EXPECT_TRUE(stored("NotePreviewSize").isEmpty());

        // The summary is restored from maximized and resized, so its own keys get "900x600" and
        // "N" while the note keys stay empty.
        withPreview(Kind::Summary, [](QDialog& window, PreviewFrame&) {
            EXPECT_TRUE(window.isMaximized()) << "the first time";
            window.showNormal();
            window.resize(900, 600);
        });
        EXPECT_EQ(stored("ReportPreviewSize"), QStringLiteral("900x600"));
        EXPECT_EQ(stored("ReportPreviewMaximized"), QStringLiteral("N"));
        EXPECT_TRUE(stored("NotePreviewSize").isEmpty());
    }
    // Next time, on another screen, it opens at that size in the middle of the screen.
    QScreen* screen = screenOfSize({1280, 1024});
    const MainWindowOn main(screen);
    // On the other screen, the remembered size is used and the window is centred within 16 pixels.
    withPreview(Kind::Summary, [&](QDialog& window, PreviewFrame&) {
        EXPECT_FALSE(window.isMaximized());
        EXPECT_EQ(window.size(), QSize(900, 600));
        EXPECT_TRUE(screen->availableGeometry().contains(window.frameGeometry()));
        EXPECT_NEAR(window.frameGeometry().center().x(), screen->availableGeometry().center().x(), 16);
        // Maximizing stores "Y" but keeps the remembered normal size.
        window.showMaximized();
    });
    EXPECT_EQ(stored("ReportPreviewMaximized"), QStringLiteral("Y"));
    EXPECT_EQ(stored("ReportPreviewSize"), QStringLiteral("900x600"));
}

TEST(PreviewSizeText, ReadsWhatItWritesAndNothingElse)
{
    // Writing a size and reading it back gives the same size.
    EXPECT_EQ(PreviewPlacement::sizeFromText(PreviewPlacement::sizeText({1000, 760})), QSize(1000, 760));
    // Refused: empty text, a missing part, a negative width, trailing text, a too-small size such
    // as 10x10, and non-numbers.
    for (const char* bad : {"", "1000", "1000x", "x760", "-5x760", "1000x760+0+0", "10x10", "abc"})
        EXPECT_FALSE(PreviewPlacement::sizeFromText(QString::fromLatin1(bad)).isValid()) << bad;
    // The frame allowance comes off the screen size: 1366 - 16 = 1350 and 768 - 48 = 720. A size
    // that already fits is kept.
    EXPECT_EQ(PreviewPlacement::clamped({3000, 2000}, {16, 48}, {1366, 768}), QSize(1350, 720));
    EXPECT_EQ(PreviewPlacement::clamped({900, 600}, {16, 48}, {1366, 768}), QSize(900, 600));
}

} // namespace
