#include "worksheet/WorksheetModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
QStringList headerOf(const WorksheetModel& m)
{
    QStringList h;
    for (int c = 0; c < m.cols(); ++c)
        h << m.text(0, c);
    return h;
}
} // namespace

TEST(WorksheetModel, ColumnSchemeForOneAndThreeStores)
{
    WorksheetModel m;
    m.setHeader({QStringLiteral("S01")});
    m.addColumn(QStringLiteral("備註"));
    EXPECT_EQ(headerOf(m), (QStringList{"編號", "名稱", "單位", "合計", "S01", "配送", "單價", "備註"}));
    EXPECT_EQ(m.priceCol(), 6);
    EXPECT_EQ(m.remarkCol(), 7);

    m.setHeader({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    EXPECT_EQ(headerOf(m), (QStringList{"編號", "名稱", "單位", "合計", "A", "配送", "B", "配送", "C", "配送", "單價"}));
    EXPECT_EQ(m.priceCol(), 10);
    EXPECT_EQ(m.remarkCol(), -1);
    EXPECT_EQ(WorksheetModel::qtyCol(3), 8);
    EXPECT_EQ(WorksheetModel::sendCol(3), 9);
}

TEST(WorksheetModel, OnlyDeliveryCellsAreEditable)
{
    // One store: 8 columns; three stores: 11 columns.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(WorksheetModel::isEditable(c, 8), c == 5) << c;
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(WorksheetModel::isEditable(c, 11), c == 5 || c == 7 || c == 9) << c;
}

TEST(WorksheetModel, EditsAreCheckedAndTotalTheRow)
{
    WorksheetModel m;
    m.setHeader({QStringLiteral("A"), QStringLiteral("B")});
    const int r = m.addMaterial(QStringLiteral("M1"), QStringLiteral("鮮奶"), QStringLiteral("瓶"), QStringLiteral("30"));
    m.addMaterial(QStringLiteral("M2"), QStringLiteral("鮮奶"), QStringLiteral("瓶"), QStringLiteral("0"));
    EXPECT_EQ(m.findMaterialRow(QStringLiteral("鮮奶")), r) << "the first row of a name";
    EXPECT_EQ(m.findMaterialRow(QStringLiteral("麵粉")), -1);

    QSignalSpy refused(&m, &WorksheetModel::editRefused);
    const QModelIndex a = m.index(r - 1, WorksheetModel::sendCol(1));
    const QModelIndex b = m.index(r - 1, WorksheetModel::sendCol(2));
    EXPECT_TRUE(m.setData(a, QStringLiteral(" 12 "), Qt::EditRole));
    EXPECT_EQ(m.text(r, 5), QStringLiteral(" 12 ")) << "kept as typed";
    EXPECT_EQ(m.text(r, 3), QStringLiteral("12"));
    EXPECT_TRUE(m.setData(b, QStringLiteral("-5"), Qt::EditRole));
    EXPECT_EQ(m.text(r, 3), QStringLiteral("7"));
    for (const QString& bad : {QStringLiteral("abc"), QString(), QStringLiteral("1,5")})
        EXPECT_FALSE(m.setData(b, bad, Qt::EditRole)) << bad.toStdString();
    EXPECT_EQ(refused.count(), 3);
    EXPECT_EQ(m.text(r, 7), QStringLiteral("-5")) << "a refused edit leaves the old value";
    EXPECT_FALSE(m.setData(m.index(r - 1, 4), QStringLiteral("1"), Qt::EditRole)) << "ordered column";
    EXPECT_FALSE(m.flags(m.index(r - 1, m.priceCol())).testFlag(Qt::ItemIsEditable));

    m.setText(r, 5, QStringLiteral("0.1"));
    m.setText(r, 7, QStringLiteral("0.2"));
    EXPECT_TRUE(m.calcTotalQty());
    EXPECT_EQ(m.text(r, 3), QStringLiteral("0.3"));
    EXPECT_EQ(m.text(r + 1, 3), QStringLiteral("0"));
}

TEST(WorksheetModel, TotalsNeedMaterials)
{
    WorksheetModel m;
    m.setHeader({QStringLiteral("A")});
    EXPECT_FALSE(m.calcTotalQty());
}
