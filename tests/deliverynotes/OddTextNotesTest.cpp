#include "NotesFixture.h"

#include "deliverynotes/DeliveryNotes.h"
#include "deliverynotes/PadByteWidth.h"
#include "support/OddTexts.h"

namespace
{

const QString OddUnit = QStringLiteral("包;盒|袋");

/** Every row of every page of \a doc, as its cells. */
QList<QStringList> allRows(const PrintDocumentModel& doc)
{
    QList<QStringList> rows;
    for (const PrintPage& page : doc.pages())
        for (const PrintRow& row : page.rows) {
            QStringList cells;
            for (const PrintCell& cell : row.cells)
                cells << cell.text;
            rows << cells;
        }
    return rows;
}

/** The rows of \a doc whose cells hold \a text in column \a column. */
QList<QStringList> rowsWith(const PrintDocumentModel& doc, int column, const QString& text)
{
    QList<QStringList> found;
    for (const QStringList& row : allRows(doc))
        if (row.value(column) == text)
            found << row;
    return found;
}

/** True when every table row of \a doc with \a columns cells keeps to one line per cell. */
bool oneLineRows(const PrintDocumentModel& doc, size_t columns)
{
    for (const PrintPage& page : doc.pages())
        for (const PrintRow& row : page.rows)
            if (row.cells.size() == columns)
                for (const PrintCell& cell : row.cells)
                    if (cell.lines.size() > 1)
                        return false;
    return true;
}

class OddTextNotes : public ::testing::TestWithParam<Backend>
{
};

// Names, units and remarks holding separators, quotes, line breaks, forty characters or
// characters beyond Big5 reach each note layout as one whole cell: the row keeps its cells and
// no extra row appears. The forms with fixed rows keep every cell to one line.
TEST_P(OddTextNotes, EveryTextIsOneWholeCellInEveryLayout)
{
    DPX_REQUIRE_BACKEND(GetParam());
    NotesFixture f(GetParam());
    const QList<OddText> texts = oddTexts();
    for (int i = 0; i < texts.size(); ++i) {
        const QString no = QStringLiteral("X%1").arg(i);
        f.material(no, texts[i].text, QStringLiteral("01"), OddUnit, 2, texts[i].text);
        f.order(QStringLiteral("S01"), texts[i].text, i + 1, QStringLiteral("DPX"), no);
    }
    Selection s = NotesFixture::selection({"S01"});

    fmDPX703_cmdPrintD_Click(s, f.notifier);
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].what);
        const QString qty = QString::number(i + 1);
        const QString amount = QString::number(2 * (i + 1));
        const QString item = QString::number(i + 1);
        const QString no = QStringLiteral("X%1").arg(i);
        EXPECT_EQ(rowsWith(f.document(), 2, texts[i].text),
                  (QList<QStringList>{{item, no, texts[i].text, OddUnit, "2", qty, amount, texts[i].text}}));
    }
    EXPECT_EQ(allRows(f.document()).size(), 1 + 1 + texts.size() + 1); // heading, titles, items, total

    fmDPX703_cmdPrintLetter_Click(s, f.notifier);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(rowsWith(f.document(), 1, texts[i].text),
                  (QList<QStringList>{
                      {QString::number(i + 1), texts[i].text, OddUnit, QString::number(i + 1), ""}}))
            << texts[i].what;
    EXPECT_TRUE(oneLineRows(f.document(), 5));

    fmDPX703_cmdPrintA_Click(s, f.notifier);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(
            rowsWith(f.document(), 2, texts[i].text),
            (QList<QStringList>{{QString::number(i + 1), QStringLiteral("X%1").arg(i), texts[i].text, OddUnit,
                                 "2", QString::number(i + 1), QString::number(2 * (i + 1)), ""}}))
            << texts[i].what;
    EXPECT_TRUE(oneLineRows(f.document(), 8));

    s.custApp = QStringLiteral("MORVA");
    fmDPX703_cmdPrintA_Click(s, f.notifier);
    for (int i = 0; i < texts.size(); ++i) {
        const QString material = PadByteWidth(QStringLiteral("X%1").arg(i), 16) + texts[i].text;
        EXPECT_EQ(
            rowsWith(f.document(), 1, material),
            (QList<QStringList>{{QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')), material, OddUnit,
                                 QString::number(i + 1), "2", QString::number(2 * (i + 1)), ""}}))
            << texts[i].what;
    }
    EXPECT_TRUE(oneLineRows(f.document(), 7));
    EXPECT_TRUE(f.errorLog().isEmpty()) << f.errorLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, OddTextNotes, ::testing::ValuesIn(testdb::allBackends()),
                         testdb::paramName);

// A name of thirty characters is longer than any name column holds. The forms with fixed rows
// set it smaller and cut it, so their rows, columns and pages hold as with short names; the A4
// note, which has no fixed rows, wraps it whole.
TEST(LongNames, EachLayoutKeepsItsFormWithThirtyCharacterNames)
{
    const struct {
        const char* layout;
        int materials;
        int pages;
        size_t columns;
        int nameColumn;
    } cases[] = {{"Letter", 75, 2, 5, 1}, {"M1", 11, 2, 8, 2}, {"HQM", 8, 2, 7, 1}, {"A4", 3, 1, 8, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        NotesFixture f(Backend::SQLite);
        QStringList names;
        for (int i = 1; i <= c.materials; ++i) {
            const QString no = QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
            names << longName(27) + no;
            f.material(no, names.last(), QStringLiteral("01"), QStringLiteral("件"), 1);
            f.order(QStringLiteral("S01"), names.last(), i, QStringLiteral("DPX"), no);
        }
        Selection s = NotesFixture::selection({"S01"});
        const QString layout = QString::fromUtf8(c.layout);
        if (layout == QLatin1String("Letter"))
            fmDPX703_cmdPrintLetter_Click(s, f.notifier);
        else if (layout == QLatin1String("A4"))
            fmDPX703_cmdPrintD_Click(s, f.notifier);
        else {
            if (layout == QLatin1String("HQM"))
                s.custApp = QStringLiteral("MORVA");
            fmDPX703_cmdPrintA_Click(s, f.notifier);
        }
        const PrintDocumentModel& doc = f.document();
        EXPECT_EQ(doc.pageCount(), c.pages);

        int found = 0;
        for (const PrintPage& page : doc.pages()) {
            double rowHeight = 0;
            for (const PrintRow& row : page.rows) {
                EXPECT_LE(row.rect.bottom(), page.height);
                if (row.cells.size() != c.columns || row.header)
                    continue;
                const PrintCell& cell = row.cells[static_cast<size_t>(c.nameColumn)];
                const qsizetype at = cell.text.indexOf(longName(27));
                if (at < 0)
                    continue;
                ++found;
                if (layout == QLatin1String("A4")) {
                    EXPECT_GT(cell.lines.size(), 1);
                    EXPECT_EQ(cell.lines.join(QString()), cell.text);
                    continue;
                }
                // One line, set smaller and (unless that was enough) cut: the start of the text; the
                // row as high as every other item row.
                ASSERT_EQ(cell.lines.size(), 1);
                EXPECT_TRUE(cell.text.startsWith(cell.lines.front()));
                EXPECT_GT(cell.fontSize, 0);
                EXPECT_LT(cell.fontSize, row.font.size);
                if (rowHeight == 0)
                    rowHeight = row.rect.height();
                EXPECT_DOUBLE_EQ(row.rect.height(), rowHeight);
            }
        }
        EXPECT_EQ(found, c.materials);
        EXPECT_TRUE(f.errorLog().isEmpty());
    }
}

} // namespace
