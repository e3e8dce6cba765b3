#include "ui/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{

// A window placed on any screen of several stays on that screen, centred or at the bottom right.
TEST(FormPlacement, AWindowStaysOnTheScreenItIsOn)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        for (const auto place : {&CenterForm, &PlaceFormBottomRight}) {
            QWidget window;
            window.resize(400, 300);
            window.setScreen(screen);
            window.move(screen->geometry().topLeft());
            place(&window);
            EXPECT_TRUE(screen->geometry().contains(window.frameGeometry()))
                << window.frameGeometry().x() << "," << window.frameGeometry().y();
        }
    }
}

} // namespace
