/*
 * Tests SureLayout's twip arithmetic for frmSure's buttons and height, TransposedList's turning of
 * a record set on its side, and frmSure itself. The dialog tests check button positions, captions
 * and visibility inside the modal show through driveModal. Afterwards they check what ShowMsg
 * returned.
 */
#include "DialogDriver.h"
#include "app/Utilities.h"
#include "dialogs/SureLayout.h"
#include "dialogs/TransposedList.h"
#include "dialogs/frmSure.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// The second record holds a null name and a fractional quantity, covering empty and non-integer
// cells.
RecordRows threeFieldsTwoRecords()
{
    RecordRows rows;
    rows.fields = {QStringLiteral("StoreID"), QStringLiteral("StoreName"), QStringLiteral("Qty")};
    rows.records = {{QStringLiteral("S01"), QStringLiteral("中山店"), 12},
                    {QStringLiteral("S02"), QVariant(), 3.5}};
    return rows;
}

TEST(SureLayout, ButtonsAndHeights)
{
    // (6075 - 1455) / 2 = 2310.
    EXPECT_EQ(SureLayout::centredOkLeft(6075, 1455), 2310);
    // 3165 free twips: gaps of 1055, the fraction dropped.
    EXPECT_EQ(SureLayout::pairOkLeft(6075, 1455, 1455), 1055);
    // The gap, the OK button's width and another gap: 1055 + 1455 + 1055 = 3565.
    EXPECT_EQ(SureLayout::pairCancelLeft(1055, 1455), 3565);
    // 6000 - 1000 - 1200 = 3800 free, and 3800 / 3 = 1266.67 drops to 1266.
    EXPECT_EQ(SureLayout::pairOkLeft(6000, 1000, 1200), 1266);
    // Only height(0, true) gives the short 4200; a nonzero first argument or false gives 5910.
    EXPECT_EQ(SureLayout::height(0, true), 4200);
    EXPECT_EQ(SureLayout::height(0, false), 5910);
    EXPECT_EQ(SureLayout::height(3, true), 5910);
    // Only "N", in either case, means OK alone; empty, "Y" and "NO" show both buttons.
    for (const char* okOnly : {"N", "n"})
        EXPECT_TRUE(SureLayout::okOnly(QString::fromLatin1(okOnly)));
    for (const char* both : {"", "Y", "NO"})
        EXPECT_FALSE(SureLayout::okOnly(QString::fromLatin1(both)));
}

TEST(TransposedList, OneRowPerFieldOneColumnPerRecord)
{
    // The first column holds the field names and each later column holds one record; a null shows
    // as an empty text.
    const QList<QStringList> table = TransposedList::from(threeFieldsTwoRecords());
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table[0], (QStringList{"StoreID", "S01", "S02"}));
    EXPECT_EQ(table[1], (QStringList{"StoreName", QStringLiteral("中山店"), ""}));
    EXPECT_EQ(table[2], (QStringList{"Qty", "12", "3.5"}));
    EXPECT_TRUE(TransposedList::worthShowing(table));

    RecordRows noRecords;
    noRecords.fields = {QStringLiteral("A"), QStringLiteral("B")};
    // Without records the table is empty rather than a column of field names; an empty or one-cell
    // table is not worth showing.
    EXPECT_TRUE(TransposedList::from(noRecords).isEmpty());
    EXPECT_FALSE(TransposedList::worthShowing({}));
    EXPECT_FALSE(TransposedList::worthShowing({{QStringLiteral("A")}}));
}

TEST(FrmSure, OkOnlyCentresTheButtonAndAnswersTrue)
{
    ScopedRecordingUi ui;
    frmSure sure;
    driveModal(*ui, [](QDialog& dialog) {
        auto& s = static_cast<frmSure&>(dialog);
        EXPECT_FALSE(s.cmdCancel()->isVisibleTo(&s));
        // A message with OK alone centres the button at 2310 twips and uses the 5910 height.
        EXPECT_EQ(s.cmdOK()->x(), twips::toPixels(2310));
        EXPECT_EQ(s.height(), twips::toPixels(5910));
        EXPECT_EQ(s.windowTitle(), QStringLiteral("連線失敗"));
        EXPECT_TRUE(s.ela1()->isVisibleTo(&s));
        EXPECT_FALSE(s.elaList()->isVisibleTo(&s));
        QTest::mouseClick(s.cmdOK(), Qt::LeftButton);
    });
    EXPECT_TRUE(sure.ShowMsg(QStringLiteral("無法連線"), QStringLiteral("連線失敗"), QStringLiteral("n")));
    EXPECT_EQ(sure.elaMsg()->text(), QStringLiteral("無法連線"));
}

TEST(FrmSure, OkAndCancelSplitThePanelAndCancelAnswersFalse)
{
    ScopedRecordingUi ui;
    frmSure sure;
    driveModal(*ui, [](QDialog& dialog) {
        auto& s = static_cast<frmSure&>(dialog);
        EXPECT_TRUE(s.cmdCancel()->isVisibleTo(&s));
        EXPECT_EQ(s.cmdOK()->x(), twips::toPixels(1055));
        EXPECT_EQ(s.cmdCancel()->x(), twips::toPixels(3565));
        EXPECT_EQ(s.cmdOK()->text(), QStringLiteral("是"));
        EXPECT_EQ(s.cmdCancel()->text(), QStringLiteral("否"));
        EXPECT_EQ(s.height(), twips::toPixels(4200));
        // Nothing but the buttons for an empty message without a list.
        EXPECT_FALSE(s.ela1()->isVisibleTo(&s));
        EXPECT_FALSE(s.elaList()->isVisibleTo(&s));
        QTest::mouseClick(s.cmdCancel(), Qt::LeftButton);
    });
    EXPECT_FALSE(sure.ShowMsg(QStringLiteral("  "), QString(), QStringLiteral("Y"), nullptr,
                              QStringLiteral("是"), QStringLiteral("否"), true));
}

TEST(FrmSure, ListsARecordSetOnItsSide)
{
    ScopedRecordingUi ui;
    frmSure sure;
    const RecordRows rows = threeFieldsTwoRecords();
    bool listShown = false;
    int height = 0;
    driveModal(*ui, [&](QDialog& dialog) {
        auto& s = static_cast<frmSure&>(dialog);
        // Read inside the show, while the dialog is laid out for this message.
        listShown = s.elaList()->isVisibleTo(&s);
        height = s.height();
    });
    sure.ShowMsg(QStringLiteral("以下門市未設定"), QString(), QStringLiteral("N"), &rows,
                 QStringLiteral("確定"), QStringLiteral("取消"), true);
    EXPECT_TRUE(listShown);
    EXPECT_EQ(height, twips::toPixels(5910));
    QTableWidget* list = sure.fgList();
    ASSERT_EQ(list->rowCount(), 3);
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->item(1, 0)->text(), QStringLiteral("StoreName"));
    EXPECT_EQ(list->item(1, 1)->text(), QStringLiteral("中山店"));
    // The null name of the second record.
    EXPECT_EQ(list->item(1, 2)->text(), QString());
    EXPECT_EQ(list->item(2, 2)->text(), QStringLiteral("3.5"));

    RecordRows fieldsOnly;
    fieldsOnly.fields = rows.fields;
    driveModal(*ui, [&](QDialog& dialog) {
        listShown = static_cast<frmSure&>(dialog).elaList()->isVisibleTo(&dialog);
    });
    // Fields without records show no list and fill no rows.
    sure.ShowMsg(QStringLiteral("x"), QString(), QStringLiteral("N"), &fieldsOnly);
    EXPECT_FALSE(listShown);
    EXPECT_EQ(sure.fgList()->rowCount(), 0);
}
} // namespace
