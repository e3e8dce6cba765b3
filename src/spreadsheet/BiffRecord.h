#pragma once

#include "spreadsheet/LittleEndian.h"

#include <QByteArray>
#include <optional>
#include <vector>

/**
 * One record of an Excel 97-2003 (BIFF8) workbook stream, with the helpers to read and write
 * records. \a offset is where the record's header starts in the stream it was read from.
 */
struct BiffRecord {
    quint16 type = 0;
    QByteArray data;
    qsizetype offset = 0;
};

namespace biff
{

constexpr quint16 Bof = 0x0809;
constexpr quint16 Eof = 0x000A;
constexpr quint16 Continue = 0x003C;
constexpr quint16 Sst = 0x00FC;
constexpr quint16 ExtSst = 0x00FF;
constexpr quint16 BoundSheet = 0x0085;
constexpr quint16 Xf = 0x00E0;
constexpr quint16 FilePass = 0x002F;
constexpr quint16 Index = 0x020B;
constexpr quint16 DbCell = 0x00D7;
constexpr quint16 Dimensions = 0x0200;
constexpr quint16 Row = 0x0208;
constexpr quint16 LabelSst = 0x00FD;
constexpr quint16 Window2 = 0x023E;
constexpr quint16 MergedCells = 0x00E5;

constexpr quint16 Biff8 = 0x0600;
constexpr quint16 GlobalsKind = 0x0005;
constexpr quint16 WorksheetKind = 0x0010;

/** The most data one record may carry; longer content continues in CONTINUE records. */
constexpr int MaxData = 8224;

using le::get16;
using le::get32;
using le::put16;
using le::put32;
QByteArray le16(quint16 v);
QByteArray le32(quint32 v);

/** Appends one record (header and \a data) to \a stream. */
void append(QByteArray& stream, quint16 type, const QByteArray& data);

/**
 * The records of the substream whose BOF starts at \a offset, up to and including the EOF that
 * closes it (embedded substreams such as charts are read through). Nothing when a record runs
 * past the end or the substream never closes. \a end receives the offset after its EOF.
 */
std::optional<std::vector<BiffRecord>> readSubstream(const QByteArray& stream, qsizetype offset,
                                                     qsizetype* end = nullptr);

/** Each record's nesting level: 1 for the substream's own records, more inside an embedded one. */
std::vector<int> nestingDepths(const std::vector<BiffRecord>& records);

} // namespace biff
