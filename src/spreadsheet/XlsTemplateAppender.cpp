/*
 * Appends grid rows below the used area of one named worksheet in a BIFF8 workbook stream, then
 * rebuilds the stream so every sheet offset stays right. appendTo reads the globals substream for
 * the sheet entries, the shared string table and a cell format, and cuts the stream into one
 * segment per sheet. It rebuilds the target sheet around the XlsRowWriter output with a widened
 * DIMENSIONS record, then rebuilds the globals with the grown table. Last, it lays the segments
 * out again, shifting the other sheets' row indexes and patching each BOUNDSHEET offset. Failures
 * travel as a thrown Refused that append turns into a Problem and a reason; checkTemplate dry-runs
 * append with no rows.
 */
#include "spreadsheet/XlsTemplateAppender.h"

#include "spreadsheet/BiffRecord.h"
#include "spreadsheet/CompoundFile.h"
#include "spreadsheet/SharedStringTable.h"
#include "spreadsheet/XlsRowWriter.h"

#include <QSet>
#include <algorithm>
#include <map>

namespace
{

// The exception appendTo throws; append catches it and reports its problem and reason.
struct Refused {
    XlsTemplateAppender::Problem problem;
    QString reason;
};

// Lets a check end the whole append from any depth, always as Problem::Unreadable.
[[noreturn]] void unreadable(const QString& reason)
{
    throw Refused{XlsTemplateAppender::Problem::Unreadable, reason};
}

// Records that make up a sheet's cell table; new rows go after the last of them.
bool isCellTable(quint16 type)
{
    static const QSet<quint16> types{0x0208, 0x0201, 0x00BE, 0x0203, 0x027E, 0x00BD, 0x0204, 0x00FD,
                                     0x0205, 0x0006, 0x00D6, 0x0221, 0x04BC, 0x0236, 0x0207, 0x00D7};
    return types.contains(type);
}

// Records whose first field is the row of a cell (or of the row itself).
bool hasRowField(quint16 type)
{
    // Every type here is also in isCellTable; the other five there move the insertion point but do
    // not raise the last used row.
    static const QSet<quint16> types{0x0208, 0x0201, 0x00BE, 0x0203, 0x027E, 0x00BD,
                                     0x0204, 0x00FD, 0x0205, 0x0006, 0x00D6};
    return types.contains(type);
}

// Re-encodes a record with its header around the data as read.
QByteArray raw(const BiffRecord& r)
{
    QByteArray out;
    biff::append(out, r.type, r.data);
    return out;
}

// The name's character count is byte 6 and bit 0 of byte 7 marks two-byte characters; both come
// before the characters at byte 8, so a 6-character narrow name needs 14 bytes.
QString boundSheetName(const QByteArray& d)
{
    if (d.size() < 8)
        unreadable(QStringLiteral("short sheet entry"));
    const int count = static_cast<unsigned char>(d.at(6));
    const bool wide = d.at(7) & 1;
    if (d.size() < 8 + count * (wide ? 2 : 1))
        unreadable(QStringLiteral("short sheet name"));
    QString name;
    for (int i = 0; i < count; ++i)
        name += wide ? QChar(biff::get16(d, 8 + 2 * i)) : QChar(static_cast<unsigned char>(d.at(8 + i)));
    return name;
}

// A sheet that only moved: its row index holds stream positions, which move with it.
QByteArray moved(const QByteArray& segment, qint64 delta)
{
    // Only INDEX records at nesting depth 1 are touched; each nonzero 32-bit position from data
    // byte 12 on gains delta. With delta 100, position 5000 becomes 5100, and the extra 4 skips
    // the record header. A segment that cannot be read, or a zero delta, is returned unchanged.
    qsizetype end = 0;
    const auto records = biff::readSubstream(segment, 0, &end);
    if (!records || delta == 0)
        return segment;
    QByteArray out = segment;
    const std::vector<int> depths = biff::nestingDepths(*records);
    for (size_t i = 0; i < records->size(); ++i) {
        const BiffRecord& r = (*records)[i];
        if (r.type != biff::Index || depths[i] != 1 || r.data.size() < 16)
            continue;
        for (qsizetype at = 12; at + 4 <= r.data.size(); at += 4) {
            const quint32 position = biff::get32(r.data, at);
            if (position != 0)
                biff::put32(out, r.offset + 4 + at, static_cast<quint32>(position + delta));
        }
    }
    return out;
}

QByteArray appendTo(const QByteArray& stream, const QString& sheetName, const QList<QStringList>& rows,
                    int columns)
{
    qsizetype globalsEnd = 0;
    // The first record must carry the BIFF8 version and the globals kind in its first two 16-bit
    // fields.
    const auto globals = biff::readSubstream(stream, 0, &globalsEnd);
    if (!globals || globals->front().data.size() < 4 ||
        biff::get16(globals->front().data, 0) != biff::Biff8 ||
        biff::get16(globals->front().data, 2) != biff::GlobalsKind)
        unreadable(QStringLiteral("not an Excel 97-2003 workbook"));

    // The workbook globals: sheets, shared strings, the first cell format.
    std::vector<size_t> sheetEntries;
    int sst = -1;
    int target = -1;
    quint16 cellFormat = 0;
    bool formatFound = false;
    quint16 xfCount = 0;
    for (size_t i = 0; i < globals->size(); ++i) {
        const BiffRecord& r = (*globals)[i];
        if (r.type == biff::FilePass)
            unreadable(QStringLiteral("the workbook is encrypted"));
        if (r.type == biff::BoundSheet) {
            const QString name = boundSheetName(r.data);
            // The target is the first BOUNDSHEET entry whose byte 5 is zero and whose name matches
            // ignoring case; later matches are not used.
            if (target < 0 && r.data.at(5) == 0 && name.compare(sheetName, Qt::CaseInsensitive) == 0)
                target = static_cast<int>(sheetEntries.size());
            sheetEntries.push_back(i);
        } else if (r.type == biff::Sst && sst < 0) {
            sst = static_cast<int>(i);
        } else if (r.type == biff::Xf) {
            // cellFormat is the index of the first XF whose field at byte 4 has bit 0x0004 clear,
            // or 0 when none does.
            if (!formatFound && r.data.size() >= 6 && (biff::get16(r.data, 4) & 0x0004) == 0) {
                cellFormat = xfCount;
                formatFound = true;
            }
            ++xfCount;
        }
    }
    if (target < 0)
        throw Refused{XlsTemplateAppender::Problem::NoSuchSheet,
                      QStringLiteral("the workbook has no worksheet %1").arg(sheetName)};

    // The sheets' substreams in stream order; each runs to the next one's start.
    std::map<quint32, QByteArray> segments; // old offset -> new bytes
    // Keying by offset puts the segments in stream order, and entries with the same offset share
    // one segment. Every offset must lie past the globals and inside the stream.
    for (size_t e : sheetEntries) {
        const quint32 offset = biff::get32((*globals)[e].data, 0);
        if (offset < globalsEnd || offset >= stream.size())
            unreadable(QStringLiteral("sheet offset outside the workbook"));
        segments[offset];
    }
    for (auto it = segments.begin(); it != segments.end(); ++it) {
        const auto next = std::next(it);
        // A segment runs to the next sheet's offset, so bytes between two sheets travel with the
        // earlier one.
        const qsizetype end = next == segments.end() ? stream.size() : next->first;
        it->second = stream.mid(it->first, end - it->first);
    }
    const quint32 targetOffset = biff::get32((*globals)[sheetEntries[static_cast<size_t>(target)]].data, 0);
    QByteArray& targetSegment = segments[targetOffset];

    qsizetype sheetEnd = 0;
    // sheetEnd marks the end of the sheet's substream inside its segment; whatever follows it is
    // kept as is.
    const auto sheet = biff::readSubstream(targetSegment, 0, &sheetEnd);
    if (!sheet || sheet->front().data.size() < 4 || biff::get16(sheet->front().data, 0) != biff::Biff8 ||
        biff::get16(sheet->front().data, 2) != biff::WorksheetKind)
        unreadable(QStringLiteral("the sheet %1 cannot be read").arg(sheetName));

    // Where the sheet's content ends and where the new rows belong.
    const std::vector<int> depths = biff::nestingDepths(*sheet);
    bool used = false;
    quint32 lastUsed = 0;
    int insertAt = -1, dimensions = -1, window = -1;
    for (size_t i = 0; i < sheet->size(); ++i) {
        // Only top-level records count, so records of nested substreams change neither the used
        // rows nor the insertion point.
        if (depths[i] != 1)
            continue;
        const BiffRecord& r = (*sheet)[i];
        if (hasRowField(r.type)) {
            if (r.data.size() < 2)
                unreadable(QStringLiteral("short cell record"));
            // lastUsed is the highest row any cell record names.
            lastUsed = used ? std::max<quint32>(lastUsed, biff::get16(r.data, 0)) : biff::get16(r.data, 0);
            used = true;
        } else if (r.type == biff::MergedCells && r.data.size() >= 2) {
            const quint16 count = biff::get16(r.data, 0);
            // count ranges of 8 bytes each start at byte 2, and the last row of each sits at its
            // byte 2; count 2 reads ranges at 2 and 10. The loop also stops at the end of the
            // data.
            for (qsizetype at = 2; at + 8 <= r.data.size() && (at - 2) / 8 < count; at += 8) {
                lastUsed = used ? std::max<quint32>(lastUsed, biff::get16(r.data, at + 2))
                                : biff::get16(r.data, at + 2);
                used = true;
            }
        } else if (r.type == biff::Dimensions && dimensions < 0) {
            if (r.data.size() < 14)
                unreadable(QStringLiteral("short sheet size record"));
            dimensions = static_cast<int>(i);
        } else if (r.type == biff::Window2 && window < 0) {
            window = static_cast<int>(i);
        }
        // New rows go right after the last cell-table record.
        if (isCellTable(r.type))
            insertAt = static_cast<int>(i) + 1;
    }
    // With no cell records, the rows go after DIMENSIONS, else before WINDOW2, else before the
    // last record.
    if (insertAt < 0)
        insertAt =
            dimensions >= 0 ? dimensions + 1 : (window >= 0 ? window : static_cast<int>(sheet->size()) - 1);

    // Rows start just below the lowest used row (lastUsed 9 gives row 10), or at row 0 on an
    // unused sheet.
    const quint32 firstNew = used ? lastUsed + 1 : 0;
    // The sum is 64-bit so it cannot wrap; 10 plus 65527 rows gives 65537 and is refused.
    if (firstNew + static_cast<quint64>(rows.size()) > XlsRowWriter::MaxRows)
        throw Refused{XlsTemplateAppender::Problem::TooManyRows,
                      QStringLiteral("%1 rows do not fit below row %2").arg(rows.size()).arg(firstNew)};

    std::optional<SharedStringTable> strings;
    if (sst >= 0) {
        // The table's data is the SST record and every CONTINUE record right after it.
        std::vector<QByteArray> parts{(*globals)[static_cast<size_t>(sst)].data};
        for (size_t i = static_cast<size_t>(sst) + 1;
             i < globals->size() && (*globals)[i].type == biff::Continue; ++i)
            parts.push_back((*globals)[i].data);
        strings = SharedStringTable::continuing(parts);
        if (!strings)
            unreadable(QStringLiteral("malformed shared string table"));
    } else {
        // A workbook without an SST gets a fresh, empty table.
        strings.emplace();
    }
    XlsRowWriter cells(*strings, cellFormat);
    cells.write(rows, columns, firstNew);

    // The sheet, rebuilt around the new rows.
    QByteArray newSheet;
    // DIMENSIONS holds 32-bit first and one-past-last rows at bytes 0 and 4, and 16-bit columns at
    // 8 and 10. An empty old range is replaced, otherwise it is widened: old rows 0 to 10 plus new
    // rows 10 to 14 give 0 and 15. The first column always becomes 0, and without new cells the
    // data stays as it was.
    auto newDimensions = [&](const QByteArray& old) {
        QByteArray d = old;
        if (!cells.hasCells())
            return d;
        quint32 rwMic = biff::get32(d, 0), rwMac = biff::get32(d, 4);
        quint16 colMic = biff::get16(d, 8), colMac = biff::get16(d, 10);
        const bool empty = rwMac <= rwMic || colMac <= colMic;
        rwMic = empty ? cells.firstUsedRow() : std::min(rwMic, cells.firstUsedRow());
        rwMac = empty ? cells.lastUsedRow() + 1 : std::max(rwMac, cells.lastUsedRow() + 1);
        colMic = 0;
        colMac = empty ? cells.lastUsedColumn() + 1 : std::max<quint16>(colMac, cells.lastUsedColumn() + 1);
        biff::put32(d, 0, rwMic);
        biff::put32(d, 4, rwMac);
        biff::put16(d, 8, colMic);
        biff::put16(d, 10, colMac);
        return d;
    };
    for (size_t i = 0; i < sheet->size(); ++i) {
        const BiffRecord& r = (*sheet)[i];
        if (static_cast<int>(i) == insertAt) {
            // A sheet without DIMENSIONS gets one, built from zeros, just before the new cells.
            if (dimensions < 0 && cells.hasCells())
                biff::append(newSheet, biff::Dimensions, newDimensions(QByteArray(14, '\0')));
            newSheet += cells.bytes();
        }
        if (depths[i] == 1 && (r.type == biff::Index || r.type == biff::DbCell))
            continue; // the row index would point at the old positions; readers do without it
        if (static_cast<int>(i) == dimensions)
            biff::append(newSheet, r.type, newDimensions(r.data));
        else
            newSheet += raw(r);
    }
    // The rebuilt records replace the old substream, followed by the bytes that came after it.
    targetSegment = newSheet + targetSegment.mid(sheetEnd);

    // The globals with the grown string table and the new sheet offsets.
    QByteArray newGlobals;
    std::vector<qsizetype> sheetEntryAt;
    for (size_t i = 0; i < globals->size(); ++i) {
        const BiffRecord& r = (*globals)[i];
        // Dropping it keeps it from describing the old table.
        if (r.type == biff::ExtSst)
            continue; // a lookup index into the old table; optional
        // The SST and its CONTINUE records are replaced by the grown table in one go.
        if (static_cast<int>(i) == sst) {
            newGlobals += strings->records();
            while (i + 1 < globals->size() && (*globals)[i + 1].type == biff::Continue)
                ++i;
            continue;
        }
        // When there was no SST, a table that gained strings goes just before the final EOF.
        if (r.type == biff::Eof && i + 1 == globals->size() && sst < 0 && strings->uniqueCount() > 0)
            newGlobals += strings->records();
        // These positions follow BOUNDSHEET order, matching sheetEntries index for index.
        if (r.type == biff::BoundSheet)
            sheetEntryAt.push_back(newGlobals.size());
        newGlobals += raw(r);
    }
    // Bytes between the globals' end and the first sheet are kept.
    newGlobals += stream.mid(globalsEnd, segments.begin()->first - globalsEnd);

    QByteArray out = newGlobals;
    std::map<quint32, quint32> newOffsets;
    // Each segment gets its new offset, and every sheet but the target shifts its row index by its
    // own move. The target needs no shift because its INDEX records were dropped.
    for (auto& [oldOffset, bytes] : segments) {
        const auto newOffset = static_cast<quint32>(out.size());
        newOffsets[oldOffset] = newOffset;
        out += oldOffset == targetOffset ? bytes : moved(bytes, static_cast<qint64>(newOffset) - oldOffset);
    }
    for (size_t k = 0; k < sheetEntries.size(); ++k) {
        const quint32 oldOffset = biff::get32((*globals)[sheetEntries[k]].data, 0);
        // The sheet offset is the record's first data field, 4 bytes after its header.
        biff::put32(out, sheetEntryAt[k] + 4, newOffsets[oldOffset]);
    }
    return out;
}

} // namespace

// A Refused thrown anywhere in appendTo becomes nullopt, with its problem and reason.
std::optional<QByteArray> XlsTemplateAppender::append(const QByteArray& stream, const QString& sheetName,
                                                      const QList<QStringList>& rows, int columns,
                                                      Problem* problem, QString* error)
{
    try {
        QByteArray out = appendTo(stream, sheetName, rows, columns);
        if (problem)
            *problem = Problem::None;
        return out;
    } catch (const Refused& r) {
        if (problem)
            *problem = r.problem;
        if (error)
            *error = r.reason;
        return std::nullopt;
    }
}

// Parses the compound file, takes the root stream named Workbook and runs append with no rows and
// no columns. A parse failure fills why as well, so error always gets the first reason found.
bool XlsTemplateAppender::checkTemplate(const QByteArray& file, const QString& sheetName, QString* error)
{
    QString why;
    if (file.isEmpty()) {
        why = QStringLiteral("the file is empty");
    } else if (const auto compound = CompoundFile::parse(file, &why)) {
        const int stream = compound->find(CompoundFile::root, QStringLiteral("Workbook"));
        Problem problem = Problem::None;
        if (stream < 0 || compound->entry(stream).kind != CompoundFile::Kind::Stream)
            why = QStringLiteral("no Excel 97-2003 workbook stream");
        else if (append(compound->entry(stream).data, sheetName, {}, 0, &problem, &why))
            return true;
    }
    if (error)
        *error = why;
    return false;
}
