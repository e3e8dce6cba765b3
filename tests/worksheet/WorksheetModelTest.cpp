/*
 * Tests WorksheetModel on its own, with no database. The tests cover the column scheme for one and
 * several stores, which cells take edits, and how edits are checked and summed into the total
 * column. They also cover the number limits of the editing rule, how built values are told apart
 * from later edits, and whether every colour pair of the grid palette reaches a contrast ratio of
 * 4.5. Signals are watched with QSignalSpy, and the local helpers compute WCAG 2 luminance and
 * contrast.
 */
#include "worksheet/WorksheetModel.h"
#include "worksheet/WorksheetEditRules.h"
#include "worksheet/WorksheetPalette.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace {
/** WCAG 2's relative luminance of an sRGB colour. */
double luminance(const QColor& c)
{
    // Turns a 0–255 channel into linear light: small values follow the straight segment below
    // 0.04045, the rest the 2.4 power curve, so 255 gives exactly 1.
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white comes out as 1 and black as 0.
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Dividing the larger by the smaller makes the ratio at least 1 in either argument order;
    // black on white gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Row 0 holds the column headings, so material rows start at text row 1.
QStringList headerOf(const WorksheetModel& m)
{
    QStringList h;
    for (int c = 0; c < m.cols(); ++c)
        h << m.text(0, c);
    return h;
}
} // namespace

// Four fixed columns come first, then an ordered and a delivery column per store, then price and
// an optional remark. One store gives 4 + 2 = 6 for the price and 7 for the remark; three stores
// give 4 + 6 = 10.
TEST(WorksheetModel, ColumnSchemeForOneAndThreeStores)
{
    WorksheetModel m;
    m.setHeader({QStringLiteral("S01")});
    m.addColumn(QStringLiteral("備註"));
    EXPECT_EQ(headerOf(m), (QStringList{"編號", "名稱", "單位", "合計", "S01", "配送", "單價", "備註"}));
    EXPECT_EQ(m.priceCol(), 6);
    EXPECT_EQ(m.remarkCol(), 7);

    // A new header rebuilds the scheme and drops the remark column added before, hence -1.
    m.setHeader({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    EXPECT_EQ(headerOf(m), (QStringList{"編號", "名稱", "單位", "合計", "A", "配送", "B", "配送", "C", "配送", "單價"}));
    EXPECT_EQ(m.priceCol(), 10);
    EXPECT_EQ(m.remarkCol(), -1);
    // Store n's ordered column is 4 + 2 × (n − 1): 8 for the third store, with its delivery column
    // one to the right.
    EXPECT_EQ(WorksheetModel::qtyCol(3), 8);
    EXPECT_EQ(WorksheetModel::sendCol(3), 9);
}

// Only delivery columns are editable, judged from the column and the column count alone.
TEST(WorksheetModel, OnlyDeliveryCellsAreEditable)
{
    // One store: 8 columns; three stores: 11 columns.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(WorksheetEditRules::isEditable(c, 8), c == 5) << c;
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(WorksheetEditRules::isEditable(c, 11), c == 5 || c == 7 || c == 9) << c;
}

// text() and number() count the header row, while model indices do not, hence index(r - 1, …) for
// text row r.
TEST(WorksheetModel, EditsAreCheckedAndTotalTheRow)
{
    WorksheetModel m;
    m.setHeader({QStringLiteral("A"), QStringLiteral("B")});
    const int r = m.addMaterial(QStringLiteral("M1"), QStringLiteral("鮮奶"), QStringLiteral("瓶"), QStringLiteral("30"));
    m.addMaterial(QStringLiteral("M2"), QStringLiteral("鮮奶"), QStringLiteral("瓶"), QStringLiteral("0"));
    EXPECT_EQ(m.findMaterialRow(QStringLiteral("鮮奶")), r) << "the first row of a name";
    EXPECT_EQ(m.findMaterialRow(QStringLiteral("麵粉")), -1);

    QSignalSpy refused(&m, &WorksheetModel::editRefused);
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    const QModelIndex a = m.index(r - 1, WorksheetModel::sendCol(1));
    const QModelIndex b = m.index(r - 1, WorksheetModel::sendCol(2));
    // The cell keeps the typed text, spaces included, while the total column 3 shows the parsed
    // sum: 12, then 12 + (−5) = 7.
    EXPECT_TRUE(m.setData(a, QStringLiteral(" 12 "), Qt::EditRole));
    EXPECT_EQ(m.text(r, 5), QStringLiteral(" 12 ")) << "kept as typed";
    EXPECT_EQ(m.text(r, 3), QStringLiteral("12"));
    EXPECT_TRUE(m.setData(b, QStringLiteral("-5"), Qt::EditRole));
    EXPECT_EQ(m.text(r, 3), QStringLiteral("7"));
    // Letters, an empty string and a comma separator are each refused, and each refusal emits
    // editRefused with its message as the third argument.
    for (const QString& bad : {QStringLiteral("abc"), QString(), QStringLiteral("1,5")})
        EXPECT_FALSE(m.setData(b, bad, Qt::EditRole)) << bad.toStdString();
    EXPECT_EQ(refused.count(), 3);
    EXPECT_EQ(refused.first().at(2).toString(), QStringLiteral("必需為數字"));
    // Refused edits emit no dataChanged, so only the two accepted edits count.
    EXPECT_EQ(changed.count(), 2) << "each accepted edit: one change over its cell and its row's total";
    EXPECT_EQ(m.text(r, 7), QStringLiteral("-5")) << "a refused edit leaves the old value";
    // Column 4 is store A's ordered quantity, qtyCol(1), which no edit may touch.
    EXPECT_FALSE(m.setData(m.index(r - 1, 4), QStringLiteral("1"), Qt::EditRole)) << "ordered column";
    EXPECT_FALSE(m.flags(m.index(r - 1, m.priceCol())).testFlag(Qt::ItemIsEditable));

    // setText skips the editing check. calcTotalQty then totals every row and formats the sum as
    // 0.3 rather than the double's long expansion, and the second row, which has no deliveries,
    // totals 0.
    m.setText(r, 5, QStringLiteral("0.1"));
    m.setText(r, 7, QStringLiteral("0.2"));
    EXPECT_TRUE(m.calcTotalQty());
    EXPECT_EQ(m.text(r, 3), QStringLiteral("0.3"));
    EXPECT_EQ(m.text(r + 1, 3), QStringLiteral("0"));
}

// With no material rows, calcTotalQty reports false.
TEST(WorksheetModel, TotalsNeedMaterials)
{
    WorksheetModel m;
    m.setHeader({QStringLiteral("A")});
    EXPECT_FALSE(m.calcTotalQty());
}

// What the table can hold, the same on every backend: the editing rule refuses the rest and
// names the cell; a value that fits is kept as typed.
TEST(WorksheetModel, NumberLimitsOfTheEditingRule)
{
    // From the cases below, the limit is 11 integer digits and 3 fraction digits: 99999999999.999
    // passes, while 100000000000 and 0.0001 do not.
    const QString tooBig = QStringLiteral("超出可存範圍(整數最多 11 位, 小數最多 3 位)");
    const struct {
        const char* typed;
        QString refusal;
    } cases[] = {
        {"12", {}},
        {" -5 ", {}},
        {"-0", {}},
        {"1.2300", {}},
        {"99999999999.999", {}},
        {"-99999999999.999", {}},
        {"1E3", {}},
        {"0.001", {}},
        {"1e400", tooBig},
        {"1e15", tooBig},
        {"100000000000", tooBig},
        {"1.23456789", tooBig},
        {"0.0001", tooBig},
        // Judged on the digits written: as doubles these are 0, 0, 12 and 12.0001.
        {"1e-400", tooBig},
        {"-1e-400", tooBig},
        {"12.00000000000000001", tooBig},
        {"12.0001", tooBig},
        {"1e11", tooBig},
        {"1e99999999999999999999", tooBig},
        {"1e-99999999999999999999", tooBig},
        // Zeros that change nothing are no digits of the value.
        {"12.50", {}},
        {"12.000000000000000000", {}},
        {"1e10", {}},
        {"1.5E2", {}},
        {"123E-3", {}},
        {"+00012.5", {}},
        {"0E-400", {}},
        {"-0.000000", {}},
        {".5", {}},
        {"5.", {}},
        {"NaN", QStringLiteral("必需為數字")},
        {"∞", QStringLiteral("必需為數字")},
        {"inf", QStringLiteral("必需為數字")},
        {"", QStringLiteral("必需為數字")},
    };
    // The single store's delivery column is 5. Each case is checked through refusal() directly and
    // through setData on model row 0, which is text row 1.
    WorksheetModel m;
    m.setHeader({QStringLiteral("S01")});
    m.addMaterial(QStringLiteral("M1"), QStringLiteral("鮮奶"), QStringLiteral("瓶"), 30.0);
    QSignalSpy refused(&m, &WorksheetModel::editRefused);
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(WorksheetEditRules::refusal(5, typed), c.refusal) << c.typed;
        const bool accepted = m.setData(m.index(0, 5), typed, Qt::EditRole);
        EXPECT_EQ(accepted, c.refusal.isEmpty()) << c.typed;
        if (accepted)
            EXPECT_EQ(m.text(1, 5), typed) << "kept as typed";
        else if (c.refusal == tooBig)
            EXPECT_EQ(refused.last().at(2).toString(), QStringLiteral("鮮奶 S01 配送: ") + tooBig) << c.typed;
    }
}

// Each delivery cell remembers what the build made of it; edits are told from it by value.
TEST(WorksheetModel, OriginsAndEditedCells)
{
    // While the Build guard is alive, the numbers set become the cells' origins. Cell (2,7) is
    // also marked stored with 4, and cell (1,7), which is never set, is recorded as built empty.
    WorksheetModel m;
    m.setHeader({QStringLiteral("A"), QStringLiteral("B")});
    {
        WorksheetModel::Build build(m);
        m.addMaterial(QStringLiteral("M1"), QStringLiteral("鮮奶"), QStringLiteral("瓶"), 30.0);
        m.addMaterial(QStringLiteral("M2"), QStringLiteral("吐司"), QStringLiteral("條"), 20.0);
        m.setNumber(1, 5, 12);
        m.setNumber(2, 7, 4);
        m.setStored(2, 7, 4);
        m.markBuilt(QStringLiteral("2026/12/01"), QStringLiteral("DPX"));
    }
    EXPECT_EQ(m.builtDate(), QStringLiteral("2026/12/01"));
    const WorksheetModel::Origin built = m.origin(2, 7);
    EXPECT_TRUE(built.stored);
    EXPECT_EQ(built.storedQty, 4);
    EXPECT_FALSE(built.builtEmpty);
    EXPECT_TRUE(m.origin(1, 7).builtEmpty);
    EXPECT_TRUE(m.editedCells().isEmpty());

    // An edit counts only when its value differs from the origin. "12.0" equals 12 and "4" equals
    // the stored 4, so only text row 1, column 7, which was built empty and now holds 3, is
    // edited.
    m.setData(m.index(0, 5), QStringLiteral("12.0"), Qt::EditRole); // the same number
    m.setData(m.index(0, 7), QStringLiteral("3"), Qt::EditRole);
    m.setData(m.index(1, 7), QStringLiteral("4"), Qt::EditRole);
    EXPECT_EQ(m.editedCells(), (QList<WorksheetModel::CellRef>{{1, 7}}));
    // Emptying the cell returns it to its built-empty origin. The other cell keeps the text "12.0"
    // while reading as the number 12.
    m.setText(1, 7, QString());
    EXPECT_FALSE(m.isEdited(1, 7)) << "back to what it was built with";
    EXPECT_EQ(m.text(1, 5), QStringLiteral("12.0"));
    EXPECT_EQ(m.number(1, 5), 12);
}

TEST(WorksheetModel, EveryPairOfColoursTheGridShowsReads)
{
    // Known values of the formula first, so the check below checks something.
    EXPECT_NEAR(contrast(Qt::black, Qt::white), 21.0, 1e-9);
    // Blue's luminance is 0.0722 and red's is 0.2126, giving (0.2126 + 0.05) / (0.0722 + 0.05) ≈
    // 2.15.
    EXPECT_LT(contrast(QColor(0, 0, 255), QColor(255, 0, 0)), 4.5) << "blue on red does not read";
    for (const WorksheetPalette::Pair& pair : WorksheetPalette::pairs())
        EXPECT_GE(contrast(pair.fore, pair.back), 4.5)
            << pair.fore.name().toStdString() << " on " << pair.back.name().toStdString();
    // The short rows and the saved quantities are among them.
    const auto shown = [](const QColor& fore, const QColor& back) {
        const auto all = WorksheetPalette::pairs();
        return std::any_of(all.begin(), all.end(),
                           [&](const auto& p) { return p.fore == fore && p.back == back; });
    };
    // These combinations must appear in pairs(), so the contrast loop above has already checked
    // them.
    EXPECT_TRUE(shown(WorksheetModel::SavedFore, WorksheetModel::ShortBack));
    EXPECT_TRUE(shown(WorksheetModel::SavedFore, WorksheetModel::ShortAfterBack));
}
