#include "spreadsheet/XlsWorkbook.h"

#include "spreadsheet/BiffRecord.h"
#include "spreadsheet/SharedStringTable.h"
#include "spreadsheet/XlsRowWriter.h"

namespace
{

constexpr quint16 CellFormat = 15; // the first cell format after the 15 style formats

QByteArray bof(quint16 kind)
{
    QByteArray d = biff::le16(biff::Biff8);
    d += biff::le16(kind);
    d += biff::le16(0x0DBB); // build
    d += biff::le16(0x07CC); // year
    d += biff::le32(0);      // file history
    d += biff::le32(0x06);   // lowest version that may read it
    return d;
}

QByteArray font()
{
    QByteArray d = biff::le16(200);         // 10 pt in twentieths
    d += biff::le16(0);                     // no attributes
    d += biff::le16(0x7FFF);                // automatic colour
    d += biff::le16(400);                   // normal weight
    d += biff::le16(0);                     // no super- or subscript
    d += QByteArray("\x00\x00\x00\x00", 4); // underline, family, character set, reserved
    d += QByteArray("\x05\x00"
                    "Arial",
                    7);
    return d;
}

QByteArray xf(bool style, quint8 usedAttributes)
{
    QByteArray d = biff::le16(0);             // font
    d += biff::le16(0);                       // number format: General
    d += biff::le16(style ? 0xFFF5 : 0x0001); // locked; a style has no parent
    d += '\x20';                              // bottom aligned
    d += '\x00';
    d += '\x00';
    d += static_cast<char>(usedAttributes);
    d += biff::le32(0); // borders
    d += biff::le32(0);
    d += biff::le16(0x20C0); // pattern colours: automatic
    return d;
}

QByteArray shortUnicode(const QString& text)
{
    QByteArray d;
    d += static_cast<char>(text.size());
    d += '\x01';
    for (QChar c : text)
        d += biff::le16(c.unicode());
    return d;
}

} // namespace

QByteArray XlsWorkbook::reportStream(const QString& sheetName, const QList<QStringList>& rows, int columns)
{
    SharedStringTable strings;
    QList<QStringList> all;
    all.reserve(rows.size() + 1);
    QStringList names;
    for (int i = 0; i < columns; ++i)
        names << QStringLiteral("F%1").arg(i);
    all << names;
    all += rows;
    XlsRowWriter cells(strings, CellFormat);
    cells.write(all, columns, 0);

    QByteArray sheet;
    biff::append(sheet, biff::Bof, bof(biff::WorksheetKind));
    biff::append(sheet, 0x0055, biff::le16(8)); // default column width
    QByteArray dims = biff::le32(0);
    dims += biff::le32(cells.hasCells() ? cells.lastUsedRow() + 1 : 0);
    dims += biff::le16(0);
    dims += biff::le16(cells.hasCells() ? cells.lastUsedColumn() + 1 : 0);
    dims += biff::le16(0);
    biff::append(sheet, biff::Dimensions, dims);
    sheet += cells.bytes();
    QByteArray window = biff::le16(0x06B6); // grid, headers, zeros, outline, selected, shown
    window += QByteArray(4, '\0');
    window += biff::le16(0x40); // header colour: automatic
    window += QByteArray(10, '\0');
    biff::append(sheet, biff::Window2, window);
    biff::append(sheet, biff::Eof, {});

    QByteArray globals;
    biff::append(globals, biff::Bof, bof(biff::GlobalsKind));
    biff::append(globals, 0x00E1, biff::le16(0x04B0)); // interface header
    biff::append(globals, 0x00E2, {});                 // interface end
    biff::append(globals, 0x0042, biff::le16(0x04B0)); // code page: UTF-16
    biff::append(globals, 0x013D, biff::le16(1));      // sheet ids
    QByteArray window1 = biff::le16(0x0168);
    window1 += biff::le16(0x005A);
    window1 += biff::le16(0x3FCF);
    window1 += biff::le16(0x2A4E);
    window1 += biff::le16(0x0038); // horizontal and vertical scroll bars, sheet tabs
    window1 += biff::le16(0);      // active sheet
    window1 += biff::le16(0);      // first visible tab
    window1 += biff::le16(1);      // selected tabs
    window1 += biff::le16(0x0258); // tab bar share
    biff::append(globals, 0x003D, window1);
    biff::append(globals, 0x0022, biff::le16(0)); // 1900 date system
    biff::append(globals, 0x000E, biff::le16(1)); // precision as shown: off
    for (int i = 0; i < 4; ++i)
        biff::append(globals, 0x0031, font());
    biff::append(globals, biff::Xf, xf(true, 0x00));
    for (int i = 1; i < 15; ++i)
        biff::append(globals, biff::Xf, xf(true, 0xF4));
    biff::append(globals, biff::Xf, xf(false, 0x00));
    biff::append(globals, 0x0293, QByteArray("\x00\x80\x00\xFF", 4)); // built-in style Normal
    const qsizetype boundSheetAt = globals.size();
    QByteArray boundSheet = biff::le32(0); // sheet offset, set below
    boundSheet += '\x00';                  // visible
    boundSheet += '\x00';                  // worksheet
    boundSheet += shortUnicode(sheetName);
    biff::append(globals, biff::BoundSheet, boundSheet);
    globals += strings.records();
    biff::append(globals, biff::Eof, {});

    biff::put32(globals, boundSheetAt + 4, static_cast<quint32>(globals.size()));
    return globals + sheet;
}
