/*
 * Builds the main window once for each screen, sizes it to the screen's free area, and shows each
 * tab in turn. It checks that every named, visible button lies inside that area. ScopedRecordingUi
 * is active for the whole loop.
 */
#include "mainwin/fmDPX703.h"
#include "support/RecordingUi.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace
{

// The main window fits every screen from 1,366 x 768 up: on each of its tabs, every button shown
// lies inside the screen's free area.
TEST(MainWindowFit, EveryTabsButtonsLieOnEachScreen)
{
    ScopedRecordingUi recording;
    for (QScreen* screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        fmDPX703 window;
        // Cuts the window's exitConfirmed signal from every slot of the application object while
        // the window is used and destroyed here.
        QObject::disconnect(&window, &fmDPX703::exitConfirmed, qApp, nullptr);
        window.setScreen(screen);
        const QRect area = screen->availableGeometry();
        // The minimum size hint must fit as well, or the window could not shrink to this screen.
        EXPECT_LE(window.minimumSizeHint().width(), area.width());
        EXPECT_LE(window.minimumSizeHint().height(), area.height());
        window.setGeometry(area);
        window.show();
        auto* tabs = window.findChild<QTabWidget*>();
        ASSERT_TRUE(tabs);
        for (int t = 0; t < tabs->count(); ++t) {
            tabs->setCurrentIndex(t);
            // Runs pending events so the new tab's layout is in place before button positions are
            // read.
            QCoreApplication::processEvents();
            for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
                // Buttons without an object name are left out of the check.
                if (!button->isVisibleTo(&window) || button->objectName().isEmpty())
                    continue;
                const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
                EXPECT_TRUE(area.contains(onScreen))
                    << "tab " << t << ": " << button->objectName().toStdString() << " at " << onScreen.x()
                    << "," << onScreen.y();
            }
        }
        window.hide();
    }
}

} // namespace
