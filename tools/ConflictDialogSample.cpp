// Opens the save-conflict dialog on sample lines, as a clerk sees it when the lines changed again
// while the dialog was open; scripts/screenshot-conflicts.sh takes the README's picture of it.
#include "dialogs/dlgSaveConflicts.h"
#include "platform/FontFallback.h"
#include "ui/QtUiServices.h"

#include <QApplication>
#include <optional>

namespace
{
SaveConflict line(const char* store, const char* name, const char* material, std::optional<double> built,
                  std::optional<double> now, double mine, bool edited, bool changedAgain)
{
    SaveConflict c;
    c.storeId = QString::fromUtf8(store);
    c.storeName = QString::fromUtf8(name);
    c.matName = QString::fromUtf8(material);
    c.builtStored = built.has_value();
    c.builtQty = built.value_or(0);
    c.nowStored = now.has_value();
    c.nowQty = now.value_or(0);
    c.mine = mine;
    c.edited = edited;
    c.changedAgain = changedAgain;
    return c;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    installWidgetUi();
    installFontFallbacks();
    const QList<SaveConflict> conflicts{
        line("S01", "中山店", "鮮奶", 12, 15, 20, true, false),
        line("S01", "中山店", "吐司", std::nullopt, 6, 0, false, true),
        line("S02", "信義店", "雞蛋", 8, std::nullopt, 10, true, false),
        line("S03", "板橋店", "優格", 5, 9, 5, false, true),
    };
    dlgSaveConflicts::ask(nullptr, conflicts);
    return 0;
}
