/*
 * Opens each of seven dialogs on the 1366 x 768 screen and checks that its frame fits in the free
 * area, with every visible button inside the dialog. DialogCase pairs a name with a factory;
 * dialogCase builds one per dialog type. The name is what PrintTo and the test-name generator use.
 * The fixture's ScopedRecordingUi stays active for each test.
 */
#include "dialogs/fmMultiSelect.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmCombo.h"
#include "dialogs/frmFgDate.h"
#include "dialogs/frmMsg.h"
#include "dialogs/frmPickF2.h"
#include "dialogs/frmSure.h"
#include "support/RecordingUi.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace
{

struct DialogCase {
    const char* name;
    // Each call builds a new dialog, so every test owns a fresh one.
    std::function<std::unique_ptr<QDialog>()> make;
};

// Google Test calls this to print a case; it prints the name alone.
void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.name;
}

template <class Dialog> DialogCase dialogCase(const char* name)
{
    // Turns a unique_ptr of the concrete type into one of QDialog. Dialog must derive from QDialog
    // and be default-constructible.
    return {name, [] { return std::unique_ptr<QDialog>(std::make_unique<Dialog>()); }};
}

class DialogFit : public ::testing::TestWithParam<DialogCase>
{
protected:
    ScopedRecordingUi recording;
};

// The smallest screen the program is used on: every dialog fits it with every button in sight.
TEST_P(DialogFit, FitsA1366x768ScreenWithItsButtonsInside)
{
    QScreen* screen = nullptr;
    // When several screens match, the last one found is used.
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().size() == QSize(1366, 768))
            screen = s;
    ASSERT_TRUE(screen) << "tests/screens/screens.json gives the offscreen platform this screen";
    const QRect room = screen->availableGeometry();
    std::unique_ptr<QDialog> dialog = GetParam().make();
    dialog->setScreen(screen);
    // Starting at the top-left of the free area makes the fit checks independent of where the
    // dialog would open by default.
    dialog->move(room.topLeft());
    dialog->show();
    EXPECT_LE(dialog->frameGeometry().width(), room.width());
    EXPECT_LE(dialog->frameGeometry().height(), room.height());
    // The frame geometry includes the window decorations, so the whole window must lie in the free
    // area.
    EXPECT_TRUE(room.contains(dialog->frameGeometry()));
    // The dialog's client area in global coordinates, since each button is mapped the same way.
    const QRect inside(dialog->mapToGlobal(QPoint()), dialog->size());
    for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        // Buttons hidden in this dialog are skipped.
        if (!b->isVisibleTo(dialog.get()))
            continue;
        EXPECT_TRUE(inside.contains(QRect(b->mapToGlobal(QPoint()), b->size())))
            << b->objectName().toStdString();
    }
    dialog->hide();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFit,
                         ::testing::Values(dialogCase<frmMsg>("frmMsg"), dialogCase<frmSure>("frmSure"),
                                           dialogCase<frmCombo>("frmCombo"),
                                           dialogCase<frmPickF2>("frmPickF2"),
                                           dialogCase<fmMultiSelect>("fmMultiSelect"),
                                           dialogCase<frmFgDate>("frmFgDate"),
                                           dialogCase<frmANumKey>("frmANumKey")),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

} // namespace
