/*
 * Checks the heading drawn above each note's item table for five layouts crossed with three lists
 * of eight material types, fifteen cases. Each case seeds a delivery and a return per type for one
 * store. It then runs the command with all types quoted as the selection's type list. The test
 * inspects the first page's rows above the row whose first cell starts the table. Those rows must
 * fit the page above the table, keep every cell on one line at the default size, and show the type
 * list clear of placed texts, either whole or shortened with its count.
 */
#include "NotesFixture.h"

#include "deliverynotes/DeliveryNotes.h"

#include <QRegularExpression>

#include <functional>
#include <tuple>

namespace
{

using Command = std::function<void(const Selection&, Notifier&)>;

// One layout under test: its command, the custApp it needs, and the first cell that marks its
// table heading, which differs between layouts.
struct HeadingCase {
    const char* name;
    Command command;
    QString custApp;
    /** The first cell of the row the note's item table starts with. */
    QString tableStart;
};

// Lets gtest print a parameter by its name instead of as raw bytes.
void PrintTo(const HeadingCase& c, std::ostream* os)
{
    *os << c.name;
}

struct TypeList {
    const char* name;
    QStringList types;
};

void PrintTo(const TypeList& t, std::ostream* os)
{
    *os << t.name;
}

// Eight one-letter types, short enough that the heading must show them all.
const QStringList Letters{"A", "B", "C", "D", "E", "F", "G", "H"};

class NoteHeading : public ::testing::TestWithParam<std::tuple<HeadingCase, TypeList>>
{
protected:
    // A delivery and a return of one material of each type for S01, all eight types chosen.
    const PrintPage& notePage(const QStringList& types)
    {
        // Both a delivery of 2 and a return of -1 per type, so the delivery and return layouts
        // each have rows. The list is built as 'A','B',… for matTypes.
        QStringList quoted;
        for (const QString& type : types) {
            f.material(QStringLiteral("D") + type, QStringLiteral("送") + type, type, QStringLiteral("個"), 10);
            f.material(QStringLiteral("R") + type, QStringLiteral("退") + type, type, QStringLiteral("個"), 10);
            f.order(QStringLiteral("S01"), QStringLiteral("送") + type, 2, QStringLiteral("DPX"),
                    QStringLiteral("D") + type);
            f.order(QStringLiteral("S01"), QStringLiteral("退") + type, -1, QStringLiteral("DPX"),
                    QStringLiteral("R") + type);
            quoted << QLatin1Char('\'') + type + QLatin1Char('\'');
        }
        Selection s = NotesFixture::selection({"S01"});
        s.matTypes = quoted.join(QLatin1Char(','));
        s.custApp = note().custApp;
        note().command(s, f.notifier);
        // On failure this is recorded, and a static empty page is returned so the caller fails on
        // its own assertion instead of reading a page that does not exist.
        EXPECT_GE(f.document().pageCount(), 1);
        static const PrintPage none;
        return f.document().pageCount() > 0 ? f.document().page(0) : none;
    }

    static const HeadingCase& note() { return std::get<0>(GetParam()); }

    NotesFixture f{Backend::SQLite};
};

// Every heading cell prints whole at the heading's size above the table; the types clear of the
// title and page number.
TEST_P(NoteHeading, AllEightTypesStayInTheHeadingAboveTheTable)
{
    {
        const QStringList& types = std::get<1>(GetParam()).types;
        const PrintPage& page = notePage(types);
        const auto table = std::find_if(page.rows.begin(), page.rows.end(), [](const PrintRow& row) {
            return !row.cells.empty() && row.cells.front().text == note().tableStart;
        });
        ASSERT_NE(table, page.rows.end()) << types.join(',').toStdString();
        // A table found on the first row would mean no heading was drawn.
        ASSERT_NE(table, page.rows.begin()) << "a heading comes first";
        QString shownTypes;
        for (auto row = page.rows.begin(); row != table; ++row) {
            // The 0.01 allowance absorbs floating-point rounding in the row positions.
            EXPECT_LE(row->rect.bottom(), table->rect.top() + 0.01);
            EXPECT_GE(row->rect.left(), 0);
            EXPECT_LE(row->rect.right(), page.width);
            for (size_t c = 0; c < row->cells.size(); ++c) {
                const PrintCell& cell = row->cells[c];
                // A cell whose lines differ from its text alone was cut or wrapped.
                EXPECT_EQ(cell.lines, QStringList{cell.text}) << "cut or wrapped: " << cell.text.toStdString();
                // A nonzero fontSize counts as the cell being shrunk to fit.
                EXPECT_EQ(cell.fontSize, 0) << "set smaller: " << cell.text.toStdString();
                // The cell after the 類別: label holds the type list. No placed text, such as the
                // title or page number, may overlap it.
                if (cell.text == QStringLiteral("類別:") && c + 1 < row->cells.size()) {
                    shownTypes = row->cells[c + 1].text;
                    for (const PrintText& text : page.texts)
                        EXPECT_FALSE(text.rect.intersects(row->cells[c + 1].rect)) << text.text.toStdString();
                }
            }
        }
        // These layouts' headings show the customer instead of the types, so the type-list checks
        // stop here.
        if (note().custApp == QLatin1String("MORVA"))
            return; // its heading names the customer, not the types
        // The whole list, or its first types, "…" and the count: never a type lost without a sign.
        if (shownTypes != types.join(QLatin1Char(','))) {
            // A shortened list is leading types, a comma, …, and the count. For example,
            // FROZEN0001,FROZEN0002,… (共8類) captures two types, which must equal the first two
            // chosen.
            static const QRegularExpression abbreviated(QStringLiteral("^(.*),… \\(共8類\\)$"));
            const auto m = abbreviated.match(shownTypes);
            ASSERT_TRUE(m.hasMatch()) << shownTypes.toStdString();
            const QStringList shown = m.captured(1).split(QLatin1Char(','));
            EXPECT_EQ(shown, types.first(shown.size())) << shownTypes.toStdString();
        }
        EXPECT_TRUE(types != Letters || shownTypes == QStringLiteral("A,B,C,D,E,F,G,H"))
            << "eight one-letter types fit whole: " << shownTypes.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Notes, NoteHeading,
    ::testing::Combine(
        ::testing::Values(HeadingCase{"A4", fmDPX703_cmdPrintD_Click, QString(), QStringLiteral("項次")},
                          HeadingCase{"Letter", fmDPX703_cmdPrintLetter_Click, QString(), QStringLiteral("項")},
                          HeadingCase{"M1", fmDPX703_cmdPrintA_Click, QString(), QStringLiteral("項次")},
                          HeadingCase{"M1Return", fmDPX703_cmdPrintF_Click, QString(), QStringLiteral("項次")},
                          HeadingCase{"Hqm", fmDPX703_cmdPrintA_Click, QStringLiteral("MORVA"),
                                      QStringLiteral("序號")}),
        ::testing::Values(TypeList{"Letters", Letters},
                          TypeList{"LongCodes",
                                   {"FROZEN0001", "FROZEN0002", "FROZEN0003", "FROZEN0004", "FROZEN0005",
                                    "FROZEN0006", "FROZEN0007", "FROZEN0008"}},
                          TypeList{"ChineseCodes", {"冷凍", "冷藏", "乾貨", "蔬菜", "水果", "肉品", "海鮮", "麵包"}})),
    [](const ::testing::TestParamInfo<std::tuple<HeadingCase, TypeList>>& info) {
        // Test names join the layout and list names, for example M1_LongCodes.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

} // namespace
