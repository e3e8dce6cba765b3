/*
 * Writes and reads BIFF records. append emits a four-byte little-endian header (type, then data
 * length) followed by the data. readSubstream walks headers from a BOF, counting nested BOF/EOF
 * pairs until the outer EOF. nestingDepths gives the same count for records already read.
 */
#include "spreadsheet/BiffRecord.h"

#include <QtEndian>

namespace biff
{

QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    put16(b, 0, v);
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    put32(b, 0, v);
    return b;
}

void append(QByteArray& stream, quint16 type, const QByteArray& data)
{
    // The length field is 16 bits, so the assert guards the cast below; it only checks in debug
    // builds.
    Q_ASSERT(data.size() <= MaxData);
    stream += le16(type);
    stream += le16(static_cast<quint16>(data.size()));
    stream += data;
}

std::optional<std::vector<BiffRecord>> readSubstream(const QByteArray& stream, qsizetype offset,
                                                     qsizetype* end)
{
    std::vector<BiffRecord> out;
    int depth = 0;
    qsizetype at = offset;
    while (at + 4 <= stream.size()) {
        BiffRecord r;
        r.type = get16(stream, at);
        const quint16 length = get16(stream, at + 2);
        if (at + 4 + length > stream.size())
            return std::nullopt;
        r.offset = at;
        r.data = stream.mid(at + 4, length);
        at += 4 + length;
        // The first record must be a BOF, or the offset did not start a substream.
        if (out.empty() && r.type != Bof)
            return std::nullopt;
        if (r.type == Bof)
            ++depth;
        else if (r.type == Eof)
            --depth;
        out.push_back(std::move(r));
        // Depth returns to zero only at the EOF matching the first BOF. For BOF, BOF (chart), EOF,
        // EOF, all four records are returned.
        if (depth == 0) {
            if (end)
                *end = at;
            return out;
        }
    }
    return std::nullopt;
}

std::vector<int> nestingDepths(const std::vector<BiffRecord>& records)
{
    std::vector<int> depths;
    depths.reserve(records.size());
    int depth = 0;
    for (const BiffRecord& r : records) {
        // A BOF is counted before its depth is stored and an EOF after, so both ends share their
        // substream's level. For example, BOF, X, EOF gives 1, 1, 1.
        if (r.type == Bof)
            ++depth;
        depths.push_back(depth);
        if (r.type == Eof)
            --depth;
    }
    return depths;
}

} // namespace biff
