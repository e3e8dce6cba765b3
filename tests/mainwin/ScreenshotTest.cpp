#include "MainDbFixture.h"
#include "mainwin/StoreList.h"
#include "mainwin/fmDPX703.h"

#include <QLineEdit>
#include <QPixmap>

// Writes the main window on the small test chain to the PNG file named by DPX_SCREENSHOT (and
// its worksheet tab beside it), for the
// README; skipped otherwise.
class Screenshot : public MainDbTest
{
};
INSTANTIATE_TEST_SUITE_P(Backends, Screenshot, ::testing::Values(Backend::SQLite), testdb::paramName);

TEST_P(Screenshot, MainWindow)
{
    const QString target = qEnvironmentVariable("DPX_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP() << "DPX_SCREENSHOT names no file";
    UserID = QStringLiteral("clerk1");
    fmDPX703 window;
    window.resize(1280, 800);
    window.show();
    window.Form_Load();
    window.storeList().toggle(1);
    window.storeList().toggle(4);
    window.findChild<QLineEdit*>(QStringLiteral("txtMatType"))->setText(QStringLiteral("'A','B'"));
    ASSERT_TRUE(window.grab().save(target));
    // The worksheet tab beside it, built for the two chosen stores.
    window.cmdCalc_Click();
    QString second = target;
    second.insert(second.lastIndexOf(QLatin1Char('.')), QStringLiteral("-worksheet"));
    ASSERT_TRUE(window.grab().save(second));
}
