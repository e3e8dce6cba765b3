/*
 * Exercises XlsWriter::writeNew and XlsWriter::writeFromTemplate end to end. Each test writes into
 * a fresh temporary folder, reads the file back with xlrd through readWorkbook, and compares the
 * cells as texts() strings against the grid it wrote. Template tests also check that the fixture's
 * merges, bold cells, fills, column widths and second sheet survive, with sheetSubstream comparing
 * raw sheet bytes. Failure tests check the returned status and that nothing is written, and the
 * last test repeats the comparison with LibreOffice through readWithOffice and shownCells.
 */
#include "support/WorkbookReaders.h"

#include "spreadsheet/BiffRecord.h"
#include "spreadsheet/CompoundFile.h"
#include "spreadsheet/XlsWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// These match the cell.ctype numbers in the JSON from readWorkbook.
constexpr int TextCell = 1; // xlrd's cell types
constexpr int EmptyCell = 0;
constexpr int NumberCell = 2;

// Returns an empty object when index is past the last sheet, since QJsonArray::at then gives an
// undefined value.
QJsonObject sheetOf(const QJsonDocument& book, int index)
{
    return book.object().value(QStringLiteral("sheets")).toArray().at(index).toObject();
}

QJsonArray rowsOf(const QJsonDocument& book, int index)
{
    return sheetOf(book, index).value(QStringLiteral("rows")).toArray();
}

// The texts of one row as xlrd reads them; "<empty>" for an empty cell, "<n:...>" for a number.
QStringList texts(const QJsonArray& rows, int row)
{
    QStringList out;
    for (const QJsonValue& v : rows.at(row).toArray()) {
        const QJsonArray cell = v.toArray();
        const int type = cell.at(0).toInt();
        // Other types appear as "<type:value>" with xlrd's type number; for example, a number cell
        // holding 12.5 gives "<2:12.5>", so a test expecting text sees the difference.
        if (type == TextCell)
            out << cell.at(1).toString();
        else if (type == EmptyCell)
            out << QStringLiteral("<empty>");
        else
            out << QStringLiteral("<%1:%2>").arg(type).arg(cell.at(1).toVariant().toString());
    }
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty array, which compares unequal to any non-empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A grid with what a report export meets: Chinese text, apostrophes, padding spaces, empty and
// missing cells, a row longer than the grid, and one text longer than a record.
QList<QStringList> mixedGrid()
{
    return {
        {QStringLiteral("分店配送統計表"), QString(), QStringLiteral("  O'Brien's  ")},
        {QStringLiteral("品名"), QStringLiteral("麵粉, 25kg \"特級\""), QStringLiteral("1\n2")},
        {QStringLiteral("short")},
        {},
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("beyond the grid")},
        {QString(9000, QChar(0x7D71)), QStringLiteral("ü-only"), QStringLiteral("   ")},
    };
}

// The expected result keeps the grid's text, but trims surrounding spaces, empties an all-space
// cell, pads rows to three cells, drops the cell past column 3 and keeps the 9000-character text
// whole.
const QList<QStringList> mixedExpected = {
    {QStringLiteral("分店配送統計表"), QStringLiteral("<empty>"), QStringLiteral("O'Brien's")},
    {QStringLiteral("品名"), QStringLiteral("麵粉, 25kg \"特級\""), QStringLiteral("1\n2")},
    {QStringLiteral("short"), QStringLiteral("<empty>"), QStringLiteral("<empty>")},
    {QStringLiteral("<empty>"), QStringLiteral("<empty>"), QStringLiteral("<empty>")},
    {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
    {QString(9000, QChar(0x7D71)), QStringLiteral("ü-only"), QStringLiteral("<empty>")},
};

// Pads xlrd's rows (which end at the last used column of the sheet) to compare them.
QStringList padded(QStringList row, int columns)
{
    while (row.size() < columns)
        row << QStringLiteral("<empty>");
    return row;
}

// The first \a columns cells of one row as LibreOffice reads them, in the form of texts().
QStringList officeTexts(const QJsonObject& sheet, int row, int columns)
{
    // For example, with columns 3, a one-cell row gives that cell and two "<empty>", and a
    // five-cell row gives its first three.
    return padded(shownCells(sheet, row), columns).mid(0, columns);
}

QList<QStringList> bigGrid(int rows, int columns)
{
    QList<QStringList> grid;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << (c == 3 ? QStringLiteral("%1").arg(r % 7) : QStringLiteral("門市%1-品項%2").arg(r).arg(c));
        grid << row;
    }
    return grid;
}

// The bytes of the substream of sheet \a index of a workbook file, from its BOF to its EOF.
QByteArray sheetSubstream(const QString& path, int index)
{
    const auto file = CompoundFile::parse(readAll(path));
    if (!file)
        return {};
    const QByteArray stream = file->entry(file->find(CompoundFile::root, QStringLiteral("Workbook"))).data;
    const auto globals = biff::readSubstream(stream, 0);
    int seen = 0;
    for (const BiffRecord& r : *globals) {
        // The post-increment numbers BoundSheet entries from 0, so index 1 is the second sheet
        // listed in the globals.
        if (r.type != biff::BoundSheet || seen++ != index)
            continue;
        qsizetype end = 0;
        // The first 4 bytes of a BoundSheet entry give where its substream starts in the Workbook
        // stream. readSubstream then reports its end, so the slice runs from BOF to EOF.
        const qsizetype at = biff::get32(r.data, 0);
        if (!biff::readSubstream(stream, at, &end))
            return {};
        return stream.mid(at, end - at);
    }
    return {};
}

// Each test gets its own QTemporaryDir, which is removed with the fixture when the test ends.
class XlsWriterTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(XlsWriterTest, NewWorkbookHoldsTheNameRowAndEveryCellAsTrimmedText)
{
    const QString out = path(QStringLiteral("new.xls"));
    ASSERT_TRUE(XlsWriter::writeNew(out, mixedGrid(), 3).ok());
    QString error;
    const QJsonDocument book = readWorkbook(out, &error);
    ASSERT_FALSE(book.isNull()) << error.toStdString();
    ASSERT_EQ(book.object().value(QStringLiteral("sheets")).toArray().size(), 1);
    EXPECT_EQ(sheetOf(book, 0).value(QStringLiteral("name")).toString(), QStringLiteral("REPORT"));
    const QJsonArray rows = rowsOf(book, 0);
    ASSERT_EQ(rows.size(), 1 + mixedExpected.size());
    // The first row holds "F" plus the column number for each column, ahead of the grid.
    EXPECT_EQ(texts(rows, 0), (QStringList{"F0", "F1", "F2"}));
    for (int r = 0; r < mixedExpected.size(); ++r)
        EXPECT_EQ(padded(texts(rows, r + 1), 3), mixedExpected[r]) << "grid row " << r;
}

TEST_F(XlsWriterTest, EmptyGridGivesOnlyTheNameRow)
{
    const QString out = path(QStringLiteral("empty.xls"));
    // Even with no rows, the name row has one heading per requested column.
    ASSERT_TRUE(XlsWriter::writeNew(out, {}, 4).ok());
    const QJsonDocument book = readWorkbook(out);
    ASSERT_FALSE(book.isNull());
    const QJsonArray rows = rowsOf(book, 0);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(texts(rows, 0), (QStringList{"F0", "F1", "F2", "F3"}));
}

TEST_F(XlsWriterTest, ManyRowsFillTheWholeSheet)
{
    const QList<QStringList> grid = bigGrid(5000, 20);
    const QString out = path(QStringLiteral("big.xls"));
    ASSERT_TRUE(XlsWriter::writeNew(out, grid, 20).ok());
    // Over a megabyte, so the stream spans many sectors of the compound file.
    EXPECT_GT(QFileInfo(out).size(), 1000000);
    QString error;
    const QJsonDocument book = readWorkbook(out, &error);
    ASSERT_FALSE(book.isNull()) << error.toStdString();
    const QJsonArray rows = rowsOf(book, 0);
    ASSERT_EQ(rows.size(), 5001);
    // ASSERT_EQ stops at the first wrong row instead of reporting thousands.
    for (int r = 0; r < grid.size(); ++r)
        ASSERT_EQ(texts(rows, r + 1), grid[r]) << "grid row " << r;
}

TEST_F(XlsWriterTest, TemplateCopyKeepsTheTemplateAndAppendsBelowItsLastRow)
{
    const QString templ = xlsData(QStringLiteral("Report.xls"));
    const QByteArray before = readAll(templ);
    const QString out = path(QStringLiteral("copy.xls"));
    const XlsWriter::Result written = XlsWriter::writeFromTemplate(templ, out, mixedGrid(), 3);
    ASSERT_TRUE(written.ok()) << written.detail.toStdString();
    EXPECT_EQ(readAll(templ), before) << "the template itself stays as it was";

    QString error;
    const QJsonDocument book = readWorkbook(out, &error);
    ASSERT_FALSE(book.isNull()) << error.toStdString();
    const QJsonObject report = sheetOf(book, 0);
    EXPECT_EQ(report.value(QStringLiteral("name")).toString(), QStringLiteral("REPORT"));
    // xlrd gives merges as (first row, row after last, first column, column after last), so the
    // template's top row over columns 0 to 5 stays merged.
    EXPECT_EQ(report.value(QStringLiteral("merged")).toArray(), (QJsonArray{QJsonArray{0, 1, 0, 6}}));
    const QJsonArray rows = report.value(QStringLiteral("rows")).toArray();
    // The template holds two rows, so the grid starts at row 2. Rows are padded to six cells, the
    // sheet's width, before taking the first three.
    ASSERT_EQ(rows.size(), 2 + mixedExpected.size());
    EXPECT_EQ(texts(rows, 0).first(), QStringLiteral("分店配送統計表"));
    EXPECT_EQ(texts(rows, 1).mid(0, 2), (QStringList{"公司：", "範例連鎖店"}));
    for (int r = 0; r < mixedExpected.size(); ++r)
        EXPECT_EQ(padded(texts(rows, r + 2), 6).mid(0, 3), mixedExpected[r]) << "grid row " << r;
    EXPECT_TRUE(report.value(QStringLiteral("bold")).toArray().contains(QJsonArray{0, 0}));
    // The template's bold title stays, while the appended row 2 does not take that formatting.
    EXPECT_FALSE(report.value(QStringLiteral("bold")).toArray().contains(QJsonArray{2, 0}));
    EXPECT_TRUE(report.value(QStringLiteral("fills")).toObject().contains(QStringLiteral("1,0")));
    EXPECT_EQ(report.value(QStringLiteral("widths")).toObject().value(QStringLiteral("1")).toInt(), 5000);

    const QJsonObject notes = sheetOf(book, 1);
    EXPECT_EQ(notes.value(QStringLiteral("name")).toString(), QStringLiteral("說明"));
    const QJsonArray noteRows = notes.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(noteRows.size(), 2);
    // The fixture's second sheet holds a text row and a number row, and both must come through
    // with their cell types.
    EXPECT_EQ(texts(noteRows, 0), QStringList{QStringLiteral("此工作表不得被修改")});
    EXPECT_EQ(noteRows.at(1).toArray().at(0).toArray().at(0).toInt(), NumberCell);
    EXPECT_EQ(noteRows.at(1).toArray().at(0).toArray().at(1).toDouble(), 12.5);
    // Raw bytes from BOF to EOF are compared rather than offsets, so the sheet may move within the
    // stream as long as its records stay identical.
    EXPECT_EQ(sheetSubstream(out, 1), sheetSubstream(templ, 1)) << "the other sheet moves unchanged";
}

TEST_F(XlsWriterTest, TemplateCopyTakesManyRowsAndCanItselfBeAppendedTo)
{
    const QList<QStringList> grid = bigGrid(5000, 20);
    const QString first = path(QStringLiteral("first.xls"));
    ASSERT_TRUE(XlsWriter::writeFromTemplate(xlsData(QStringLiteral("Report.xls")), first, grid, 20).ok());
    const QString second = path(QStringLiteral("second.xls"));
    const QList<QStringList> more{{QStringLiteral("再一列"), QStringLiteral("門市1-品項1")}};
    ASSERT_TRUE(XlsWriter::writeFromTemplate(first, second, more, 2).ok());

    QString error;
    const QJsonDocument book = readWorkbook(second, &error);
    ASSERT_FALSE(book.isNull()) << error.toStdString();
    const QJsonArray rows = rowsOf(book, 0);
    // Two template rows, then the 5000 rows of the first copy, then the one row appended to that
    // copy.
    ASSERT_EQ(rows.size(), 2 + 5000 + 1);
    for (int r = 0; r < grid.size(); ++r)
        ASSERT_EQ(texts(rows, r + 2), grid[r]) << "grid row " << r;
    EXPECT_EQ(texts(rows, 5002).mid(0, 2), more.first());
    // Appending to a copy does not add another merge.
    EXPECT_EQ(sheetOf(book, 0).value(QStringLiteral("merged")).toArray().size(), 1);
    EXPECT_EQ(texts(rowsOf(book, 1), 0), QStringList{QStringLiteral("此工作表不得被修改")});
}

TEST_F(XlsWriterTest, EmptyGridLeavesTheTemplateContentUnchanged)
{
    const QString out = path(QStringLiteral("same.xls"));
    ASSERT_TRUE(XlsWriter::writeFromTemplate(xlsData(QStringLiteral("Report.xls")), out, {}, 5).ok());
    const QJsonDocument copy = readWorkbook(out);
    const QJsonDocument original = readWorkbook(xlsData(QStringLiteral("Report.xls")));
    ASSERT_FALSE(copy.isNull());
    // Compares everything the xlrd script reports, so an empty append must change no cell, merge,
    // width, bold cell or fill.
    EXPECT_EQ(copy, original);
}

TEST_F(XlsWriterTest, UnusableTemplateOrTargetWritesNothing)
{
    QFile text(path(QStringLiteral("text.xls")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("F0,F1\r\nnot a workbook\r\n");
    text.close();
    QFile cut(path(QStringLiteral("cut.xls")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(readAll(xlsData(QStringLiteral("Report.xls"))).left(3000));
    cut.close();

    const QString target = path(QStringLiteral("target.xls"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier export");
    old.close();

    const QList<QStringList> grid{{QStringLiteral("x")}};
    const struct {
        const char* what;
        QString templ;
    } cases[] = {
        {"no REPORT sheet", xlsData(QStringLiteral("NoReportSheet.xls"))},
        {"text file", text.fileName()},
        {"truncated workbook", cut.fileName()},
        {"missing template", path(QStringLiteral("absent.xls"))},
    };
    for (const auto& c : cases) {
        const XlsWriter::Result r = XlsWriter::writeFromTemplate(c.templ, target, grid, 1);
        EXPECT_EQ(r.status, XlsWriter::Status::CannotOpen) << c.what;
        EXPECT_FALSE(r.detail.isEmpty()) << c.what;
        // A refused template must leave an existing target untouched.
        EXPECT_EQ(readAll(target), QByteArray("earlier export")) << c.what;
    }
    // Only text.xls, cut.xls and target.xls remain, so no failed write leaves another file in the
    // folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 3) << "no temporary file left behind";

    const QString nowhere = path(QStringLiteral("no/such/folder/out.xls"));
    // Creating the output in a missing folder is also reported as CannotOpen, for both ways of
    // writing.
    EXPECT_EQ(XlsWriter::writeNew(nowhere, grid, 1).status, XlsWriter::Status::CannotOpen);
    EXPECT_EQ(XlsWriter::writeFromTemplate(xlsData(QStringLiteral("Report.xls")), nowhere, grid, 1).status,
              XlsWriter::Status::CannotOpen);
}

TEST_F(XlsWriterTest, GridLargerThanASheetFailsWithoutWriting)
{
    const QString out = path(QStringLiteral("huge.xls"));
    // 65536 grid rows plus the name row, or 65535 rows plus the template's two, come to one more
    // row than an xls sheet holds; 257 columns is one more than its 256.
    const QList<QStringList> rows(65536, QStringList{QStringLiteral("x")});
    EXPECT_EQ(XlsWriter::writeNew(out, rows, 1).status, XlsWriter::Status::Failed);
    EXPECT_EQ(XlsWriter::writeFromTemplate(xlsData(QStringLiteral("Report.xls")), out, rows.mid(0, 65535), 1)
                  .status,
              XlsWriter::Status::Failed);
    EXPECT_EQ(XlsWriter::writeNew(out, {}, 257).status, XlsWriter::Status::Failed);
    // None of the three attempts leaves a file, so the size checks happen before anything is
    // created.
    EXPECT_FALSE(QFile::exists(out));
}

// A second, independent reader: the spreadsheet program clerks open the files with.
TEST_F(XlsWriterTest, LibreOfficeReadsTheNewWorkbookAndTheTemplateCopyCellForCell)
{
    // The test fails, rather than being skipped, when LibreOffice is missing.
    ASSERT_TRUE(officeInstalled()) << "LibreOffice Calc is missing: scripts/install-deps.sh installs it";
    const QString fresh = path(QStringLiteral("office-new.xls"));
    ASSERT_TRUE(XlsWriter::writeNew(fresh, mixedGrid(), 3).ok());
    const QString copy = path(QStringLiteral("office-copy.xls"));
    ASSERT_TRUE(XlsWriter::writeFromTemplate(xlsData(QStringLiteral("Report.xls")), copy, mixedGrid(), 3).ok());

    QString error;
    const QJsonDocument freshBook = readWithOffice(fresh, &error);
    ASSERT_FALSE(freshBook.isNull()) << error.toStdString();
    const QJsonObject freshReport = sheetNamed(freshBook, QStringLiteral("REPORT"));
    ASSERT_EQ(shownRows(freshReport).size(), 1 + mixedExpected.size());
    EXPECT_EQ(officeTexts(freshReport, 0, 3), (QStringList{"F0", "F1", "F2"}));
    for (int r = 0; r < mixedExpected.size(); ++r)
        EXPECT_EQ(officeTexts(freshReport, r + 1, 3), mixedExpected[r]) << "grid row " << r;

    const QJsonDocument copyBook = readWithOffice(copy, &error);
    ASSERT_FALSE(copyBook.isNull()) << error.toStdString();
    const QJsonObject copyReport = sheetNamed(copyBook, QStringLiteral("REPORT"));
    ASSERT_EQ(shownRows(copyReport).size(), 2 + mixedExpected.size());
    EXPECT_EQ(officeTexts(copyReport, 0, 1), QStringList{QStringLiteral("分店配送統計表")});
    EXPECT_EQ(officeTexts(copyReport, 1, 2), (QStringList{"公司：", "範例連鎖店"}));
    for (int r = 0; r < mixedExpected.size(); ++r)
        EXPECT_EQ(officeTexts(copyReport, r + 2, 3), mixedExpected[r]) << "grid row " << r;
    const QJsonObject notes = sheetNamed(copyBook, QStringLiteral("說明"));
    ASSERT_EQ(shownRows(notes).size(), 2);
    EXPECT_EQ(officeTexts(notes, 0, 1), QStringList{QStringLiteral("此工作表不得被修改")});
    // The number stays a number for LibreOffice too, shown in the "<n:...>" form of shownCells.
    EXPECT_EQ(officeTexts(notes, 1, 1), QStringList{QStringLiteral("<n:12.5>")});
}

} // namespace
