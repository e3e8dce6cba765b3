#include "DialogDriver.h"
#include "dialogs/dlgSaveConflicts.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// The clerk sees each line someone else changed and answers with one of the three buttons.
TEST(SaveConflicts, ListsTheLinesAndTakesTheClerksChoice)
{
    SaveConflict changed;
    changed.storeId = QStringLiteral("S01");
    changed.matName = QStringLiteral("鮮奶");
    changed.builtStored = true;
    changed.builtQty = 12;
    changed.nowStored = true;
    changed.nowQty = 15;
    changed.mine = 20.5;
    SaveConflict added = changed;
    added.storeId = QStringLiteral("S02");
    added.builtStored = false;
    added.nowQty = 3;
    added.mine = 4;

    const struct {
        QPushButton* (dlgSaveConflicts::*button)() const;
        ConflictChoice choice;
    } cases[] = {{&dlgSaveConflicts::cmdOverwrite, ConflictChoice::Overwrite},
                 {&dlgSaveConflicts::cmdKeepTheirs, ConflictChoice::KeepTheirs},
                 {&dlgSaveConflicts::cmdCancel, ConflictChoice::Cancel}};
    for (const auto& c : cases) {
        ScopedRecordingUi recording;
        QStringList shown;
        driveModal(*recording, [&](QDialog& dialog) {
            auto& conflicts = static_cast<dlgSaveConflicts&>(dialog);
            const QTableWidget* list = conflicts.list();
            for (int r = 0; r < list->rowCount(); ++r) {
                QStringList cells;
                for (int col = 0; col < list->columnCount(); ++col)
                    cells << list->item(r, col)->text();
                shown << cells.join(QLatin1Char(' '));
            }
            QTest::mouseClick((conflicts.*c.button)(), Qt::LeftButton);
        });
        EXPECT_EQ(dlgSaveConflicts::ask(nullptr, {changed, added}), c.choice);
        EXPECT_EQ(shown, (QStringList{"S01 鮮奶 12 15 20.5", "S02 鮮奶 (無) 3 4"}));
    }
}
