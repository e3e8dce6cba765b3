#include "DialogDriver.h"
#include "dialogs/dlgSaveConflicts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// S01 中山店: a line the clerk edited and the other clerk changed; S02: a line the other clerk
// added where the clerk's cell was never touched.
QList<SaveConflict> twoConflicts()
{
    SaveConflict changed;
    changed.storeId = QStringLiteral("S01");
    changed.storeName = QStringLiteral("中山店");
    changed.matName = QStringLiteral("鮮奶");
    changed.builtStored = true;
    changed.builtQty = 12;
    changed.nowStored = true;
    changed.nowQty = 15;
    changed.mine = 20.5;
    changed.edited = true;
    SaveConflict added = changed;
    added.storeId = QStringLiteral("S02");
    added.storeName.clear();
    added.builtStored = false;
    added.nowQty = 3;
    added.mine = 0;
    added.edited = false;
    return {changed, added};
}

QStringList shownLines(const QTableWidget* list)
{
    QStringList shown;
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList cells;
        for (int col = 0; col < list->columnCount(); ++col)
            cells << list->item(r, col)->text();
        shown << cells.join(QLatin1Char(' '));
    }
    return shown;
}
} // namespace

// The clerk sees each line someone else changed, its store by name, and answers with a button.
TEST(SaveConflicts, ListsTheLinesAndTakesTheClerksChoice)
{
    const struct {
        QPushButton* (dlgSaveConflicts::*button)() const;
        ConflictChoice choice;
    } cases[] = {{&dlgSaveConflicts::cmdOverwrite, ConflictChoice::Overwrite},
                 {&dlgSaveConflicts::cmdKeepTheirs, ConflictChoice::KeepTheirs},
                 {&dlgSaveConflicts::cmdCancel, ConflictChoice::Cancel}};
    for (const auto& c : cases) {
        ScopedRecordingUi recording;
        QStringList shown;
        bool toldUntouched = false;
        driveModal(*recording, [&](QDialog& dialog) {
            auto& conflicts = static_cast<dlgSaveConflicts&>(dialog);
            shown = shownLines(conflicts.list());
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                toldUntouched = toldUntouched ||
                                (label->isVisibleTo(&dialog) &&
                                 label->text().contains(QStringLiteral("您沒有修改的格子保留對方的數量")));
            EXPECT_FALSE(conflicts.changedAgainText()->isVisibleTo(&dialog));
            QTest::mouseClick((conflicts.*c.button)(), Qt::LeftButton);
        });
        EXPECT_EQ(dlgSaveConflicts::ask(nullptr, twoConflicts()), c.choice);
        EXPECT_EQ(shown, (QStringList{"S01 中山店 鮮奶 12 15 20.5", "S02 鮮奶 (無) 3 (未修改)"}));
        EXPECT_TRUE(toldUntouched);
    }
}

// Shown again in the same save because the lines changed meanwhile: the dialog says so and the
// lines that changed stand out.
TEST(SaveConflicts, SaysWhenTheLinesChangedAgain)
{
    QList<SaveConflict> conflicts = twoConflicts();
    conflicts[1].changedAgain = true;
    dlgSaveConflicts dialog;
    dialog.setConflicts(conflicts);
    EXPECT_TRUE(dialog.changedAgainText()->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.changedAgainText()->text().contains(QStringLiteral("對方在您查看時又修改了這些數量")));
    EXPECT_FALSE(dialog.list()->item(0, 0)->font().bold());
    EXPECT_TRUE(dialog.list()->item(1, 0)->font().bold());
}

// From the keyboard: the list is one Tab stop, each button has its own access key, and Enter
// or Esc on opening writes nothing.
TEST(SaveConflicts, AnswersFromTheKeyboard)
{
    QSet<QKeySequence> accessKeys;
    {
        dlgSaveConflicts dialog;
        for (QPushButton* button : {dialog.cmdOverwrite(), dialog.cmdKeepTheirs(), dialog.cmdCancel()})
            accessKeys.insert(QKeySequence::mnemonic(button->text()));
    }
    EXPECT_EQ(accessKeys.size(), 3);
    EXPECT_FALSE(accessKeys.contains(QKeySequence()));

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    const QString list = QStringLiteral("fgConflicts");
    const QString overwrite = QStringLiteral("以我的數量覆蓋(&O)");
    const QString keepTheirs = QStringLiteral("保留他人的數量, 存其餘(&K)");
    const QString cancel = QStringLiteral("取消存檔(&C)");
    const struct {
        const char* name;
        QList<Key> keys;
        QStringList focus; // where the focus is after each key that leaves the dialog open
        QString pressed;   // the button an access key holds down until its click, "" for none
        ConflictChoice choice;
    } cases[] = {
        {"Enter", {{Qt::Key_Return}}, {}, "", ConflictChoice::Cancel},
        {"Esc", {{Qt::Key_Escape}}, {}, "", ConflictChoice::Cancel},
        {"arrows stay in the list",
         {{Qt::Key_Down}, {Qt::Key_Right}, {Qt::Key_Return}},
         {list, list},
         "",
         ConflictChoice::Cancel},
        {"Tab round",
         {{Qt::Key_Tab}, {Qt::Key_Tab}, {Qt::Key_Tab}, {Qt::Key_Tab}, {Qt::Key_Escape}},
         {overwrite, keepTheirs, cancel, list},
         "",
         ConflictChoice::Cancel},
        {"Shift+Tab",
         {{Qt::Key_Tab, Qt::ShiftModifier}, {Qt::Key_Return}},
         {cancel},
         "",
         ConflictChoice::Cancel},
        {"Tab, Enter", {{Qt::Key_Tab}, {Qt::Key_Return}}, {overwrite}, "", ConflictChoice::Overwrite},
        {"Alt+O", {{Qt::Key_O, Qt::AltModifier}}, {list}, overwrite, ConflictChoice::Overwrite},
        {"Alt+K", {{Qt::Key_K, Qt::AltModifier}}, {list}, keepTheirs, ConflictChoice::KeepTheirs},
        {"Alt+C", {{Qt::Key_C, Qt::AltModifier}}, {list}, cancel, ConflictChoice::Cancel},
    };
    for (const auto& c : cases) {
        ScopedRecordingUi recording;
        QStringList focus;
        QString pressed;
        // Really modal: a button's access key clicks it from the event loop, after showing it down.
        runModal(*recording, [&](QDialog& dialog) {
            auto& conflicts = static_cast<dlgSaveConflicts&>(dialog);
            QApplication::setActiveWindow(&dialog);
            EXPECT_EQ(QApplication::focusWidget(), conflicts.list()) << c.name;
            for (const Key& key : c.keys) {
                QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
                if (!dialog.isVisible())
                    break;
                const QWidget* now = QApplication::focusWidget();
                const auto* button = qobject_cast<const QPushButton*>(now);
                focus << (button ? button->text() : now ? now->objectName() : QString());
            }
            for (const QPushButton* button :
                 {conflicts.cmdOverwrite(), conflicts.cmdKeepTheirs(), conflicts.cmdCancel()})
                if (button->isDown())
                    pressed = button->text();
            if (dialog.isVisible() && pressed.isEmpty())
                dialog.reject(); // the keys did not answer: the case fails on its expectations
        });
        EXPECT_EQ(dlgSaveConflicts::ask(nullptr, twoConflicts()), c.choice) << c.name;
        EXPECT_EQ(focus, c.focus) << c.name;
        EXPECT_EQ(pressed, c.pressed) << c.name;
    }
}

// However many lines, the dialog fits a 1366×768 and a 1280×1024 screen with its buttons in view.
TEST(SaveConflicts, FitsTheScreenWithItsButtonsInView)
{
    QList<SaveConflict> many;
    for (int i = 0; i < 400; ++i) {
        SaveConflict c = twoConflicts().first();
        c.storeId = QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
        c.storeName = QStringLiteral("中山北路二段旗艦門市");
        c.matName = QStringLiteral("特級鮮奶 (冷藏, 946 毫升) 第 %1 號").arg(i);
        many << c;
    }
    for (const QSize screen : {QSize(1366, 768), QSize(1280, 1024)}) {
        dlgSaveConflicts dialog;
        dialog.setConflicts(many);
        dialog.fitInto(QRect(QPoint(0, 0), screen));
        dialog.show();
        EXPECT_LE(dialog.width(), screen.width());
        EXPECT_LE(dialog.height() + 30, screen.height()) << "with a title bar";
        for (QPushButton* button : {dialog.cmdOverwrite(), dialog.cmdKeepTheirs(), dialog.cmdCancel()}) {
            const QRect inDialog(button->mapTo(&dialog, QPoint(0, 0)), button->size());
            EXPECT_TRUE(dialog.rect().contains(inDialog)) << button->text().toStdString();
            EXPECT_TRUE(button->isVisible());
        }
        EXPECT_GT(dialog.list()->height(), 200) << "a long list gets the room there is";
    }
}
