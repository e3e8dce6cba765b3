/*
 * Tests XlsTemplateAppender on a BIFF workbook stream built in code and on fixture files.
 * unusualWorkbook rebuilds the stream from XlsWorkbook::reportStream into one with two sheets, no
 * shared-string table, and an INDEX record whose absolute offset must survive the append. The
 * result is wrapped in a CompoundFile and read back with xlrd. The second test feeds checkTemplate
 * the fixture, a workbook without the sheet and many broken or random files, and expects a reason
 * whenever a file is refused.
 */
#include "support/WorkbookReaders.h"

#include "spreadsheet/BiffRecord.h"
#include "spreadsheet/CompoundFile.h"
#include "spreadsheet/XlsTemplateAppender.h"
#include "spreadsheet/XlsWorkbook.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Re-encodes a parsed record together with its header, so records can be copied into a new stream
// as they were.
QByteArray raw(const BiffRecord& r)
{
    QByteArray out;
    biff::append(out, r.type, r.data);
    return out;
}

// A workbook unlike the usual template: no shared strings, a first sheet "Other" whose row index
// points at its own records, and an empty sheet "report" after it.
QByteArray unusualWorkbook()
{
    const QByteArray base = XlsWorkbook::reportStream(QStringLiteral("Other"), {}, 0);
    qsizetype globalsEnd = 0;
    const auto globals = biff::readSubstream(base, 0, &globalsEnd);
    const auto sheet = biff::readSubstream(base, globalsEnd);

    QByteArray newGlobals;
    std::vector<qsizetype> entries;
    for (const BiffRecord& r : *globals) {
        if (r.type == biff::Sst)
            continue;
        // The original entry is kept for "Other", and a second one named "report" is added from
        // its first 6 bytes. Both position fields are fixed at the end, once all sizes are known;
        // entries holds where each entry's record starts in newGlobals.
        if (r.type == biff::BoundSheet) {
            entries.push_back(newGlobals.size());
            newGlobals += raw(r);
            QByteArray second = r.data.left(6) + QByteArray("\x06\x00report", 8);
            entries.push_back(newGlobals.size());
            biff::append(newGlobals, biff::BoundSheet, second);
            continue;
        }
        newGlobals += raw(r);
    }

    // "Other": BOF, INDEX, then the rest with a number cell before WINDOW2.
    const qsizetype otherAt = newGlobals.size();
    QByteArray other = raw(sheet->front());
    const qsizetype indexAt = other.size();
    // Sixteen zero bytes for now; only the field at data offset 12 is filled in below.
    biff::append(other, biff::Index, QByteArray(16, '\0'));
    for (size_t i = 1; i < sheet->size(); ++i) {
        const BiffRecord& r = (*sheet)[i];
        // indexAt + 4 skips the record header to the INDEX data. The value written is the record's
        // absolute offset in the final stream: otherAt plus what already precedes it in other.
        if (r.type == 0x0055) // default column width: what the index's field points at
            biff::put32(other, indexAt + 4 + 12, static_cast<quint32>(otherAt + other.size()));
        if (r.type == biff::Window2) {
            // The reading below finds 12.5 at row 3, column 1 of Other, matching the first two
            // fields.
            QByteArray number = biff::le16(3) + biff::le16(1) + biff::le16(15);
            const double value = 12.5;
            number += QByteArray(reinterpret_cast<const char*>(&value), 8);
            biff::append(other, 0x0203, number);
        }
        other += raw(r);
    }
    const qsizetype reportAt = otherAt + other.size();
    QByteArray report;
    for (const BiffRecord& r : *sheet)
        report += raw(r);
    // Each BoundSheet's data begins 4 bytes into its record, and its first 4 bytes are the sheet's
    // start in the stream, the same field sheetSubstream reads.
    biff::put32(newGlobals, entries[0] + 4, static_cast<quint32>(otherAt));
    biff::put32(newGlobals, entries[1] + 4, static_cast<quint32>(reportAt));
    return newGlobals + other + report;
}

TEST(XlsTemplateAppender, EmptySheetWithoutStringsGetsRowsFromTheTopAndOtherSheetsKeepTheirIndex)
{
    using Problem = XlsTemplateAppender::Problem;
    const QByteArray stream = unusualWorkbook();
    // Starts at a value other than None, so the check below proves that append set it.
    Problem problem = Problem::Unreadable;
    QString error;
    const auto out = XlsTemplateAppender::append(
        stream, QStringLiteral("REPORT"),
        {{QStringLiteral("第一列"), QString()}, {QString(), QStringLiteral("b")}}, 2, &problem, &error);
    ASSERT_TRUE(out) << error.toStdString();
    EXPECT_EQ(problem, Problem::None);

    // The row index of the sheet that moved still points at its default column width.
    qsizetype globalsEnd = 0;
    ASSERT_TRUE(biff::readSubstream(*out, 0, &globalsEnd));
    const auto other = biff::readSubstream(*out, globalsEnd);
    ASSERT_TRUE(other);
    ASSERT_EQ((*other)[1].type, biff::Index);
    // Data offset 12 of the INDEX holds an absolute stream offset. If the globals grew, Other now
    // starts later, and the value still lands on the 0x0055 record only if the appender shifted
    // it.
    const quint32 pointsAt = biff::get32((*other)[1].data, 12);
    EXPECT_EQ(biff::get16(*out, pointsAt), 0x0055);

    CompoundFile file;
    file.setStream(CompoundFile::root, QStringLiteral("Workbook"), *out);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("unusual.xls")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file.serialize());
    f.close();
    const QJsonDocument book = readWorkbook(f.fileName(), &error);
    ASSERT_FALSE(book.isNull()) << error.toStdString();
    const QJsonArray sheets = book.object().value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonArray otherRows = sheets.at(0).toObject().value(QStringLiteral("rows")).toArray();
    EXPECT_EQ(otherRows.at(3).toArray().at(1).toArray().at(1).toDouble(), 12.5);
    const QJsonArray rows = sheets.at(1).toObject().value(QStringLiteral("rows")).toArray();
    // The empty sheet gets exactly the two appended rows, starting at row 0.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toArray().at(0).toArray().at(1).toString(), QStringLiteral("第一列"));
    EXPECT_EQ(rows.at(1).toArray().at(1).toArray().at(1).toString(), QStringLiteral("b"));

    EXPECT_FALSE(XlsTemplateAppender::append(stream, QStringLiteral("Missing"), {}, 1, &problem, &error));
    EXPECT_EQ(problem, Problem::NoSuchSheet);
    // Dropping the last 30 bytes cuts into the final substream, which must be reported as
    // Unreadable rather than as a missing sheet.
    EXPECT_FALSE(XlsTemplateAppender::append(stream.left(stream.size() - 30), QStringLiteral("REPORT"), {}, 1,
                                             &problem, &error));
    EXPECT_EQ(problem, Problem::Unreadable);
}

// A template is checked before anything is written: only a workbook with the sheet passes; an
// empty, cut or random file, or one with a few bytes changed, is refused with a reason, never
// read past its end.
TEST(XlsTemplateAppender, OnlyAWholeWorkbookWithTheSheetPassesAsATemplate)
{
    QFile fixture(xlsData(QStringLiteral("Report.xls")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray good = fixture.readAll();
    QFile other(xlsData(QStringLiteral("NoReportSheet.xls")));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    QRandomGenerator random(703);
    QByteArray noise(good.size(), '\0');
    // Fills whole 32-bit words, so up to three trailing bytes stay zero when the size is not a
    // multiple of 4; the fixed seed above keeps them the same on every run.
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);

    const struct {
        const char* what;
        QByteArray file;
        bool passes;
    } cases[] = {
        {"the fixture", good, true},
        {"no REPORT sheet", other.readAll(), false},
        {"empty", QByteArray(), false},
        {"the header only", good.left(512), false},
        {"cut in the middle", good.left(3000), false},
        {"the last sector missing", good.left(good.size() - 512), false},
        {"random bytes", noise, false},
        {"random bytes behind the header", good.left(512) + noise.mid(512), false},
        {"text", "F0,F1\r\nnot a workbook\r\n", false},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(XlsTemplateAppender::checkTemplate(c.file, QStringLiteral("REPORT"), &error), c.passes)
            << c.what;
        EXPECT_EQ(error.isEmpty(), c.passes) << c.what << ": " << error.toStdString();
    }
    // Four changed bytes can land where they do not matter, so a pass is allowed here; only a
    // refusal is checked for a reason.
    for (int round = 0; round < 500; ++round) {
        QByteArray changed = good;
        for (int i = 0; i < 4; ++i)
            changed[random.bounded(static_cast<int>(changed.size()))] =
                static_cast<char>(random.bounded(256));
        QString error;
        if (!XlsTemplateAppender::checkTemplate(changed, QStringLiteral("REPORT"), &error))
            EXPECT_FALSE(error.isEmpty()) << "round " << round;
    }
}

} // namespace
