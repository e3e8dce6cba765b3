/*
 * Holds the worksheet as a flat row-major vector of Cell records, cols() per material row, beside
 * per-row Texts for the number, name, unit and remark columns, which textOf() serves in place of
 * the Cell. A number cell typed in a form of its own keeps that text in m_typed, keyed by row and
 * column. Colours are 16-bit indexes into a shared palette. setHeader() fixes the column layout
 * and drops all rows, so it has to come before addMaterial(); addColumn() lays the existing rows
 * out again one column wider.
 */
#include "worksheet/WorksheetCells.h"

#include "app/NumberText.h"

#include <algorithm>
#include <stdexcept>

// Palette slot 0 holds an invalid colour, so a cell's index 0 means no colour and paletteColor(0)
// gives an invalid QColor.
WorksheetCells::WorksheetCells() : m_palette{QColor()} {}

void WorksheetCells::setHeader(const QStringList& stores)
{
    // With two stores the columns are 0..3 fixed, 4 and 5 for store 1's quantity and delivery, 6
    // and 7 for store 2, and 8 for the price, which matches qtyCol(), sendCol() and priceCol().
    m_header = QStringList{QStringLiteral("編號"), QStringLiteral("名稱"), QStringLiteral("單位"),
                           QStringLiteral("合計")};
    for (const QString& store : stores)
        m_header << store << QStringLiteral("配送");
    m_header << QStringLiteral("單價");
    m_storeCount = static_cast<int>(stores.size());
    // Rows laid out for the old column count would no longer line up, so they are dropped.
    dropRows();
}

void WorksheetCells::addColumn(const QString& text)
{
    const int oldCols = cols();
    m_header << text;
    // Re-lay the cells one column wider; typed texts move with their cells (keys are row and column).
    QVector<Cell> cells(qsizetype(lastRow()) * cols());
    for (int r = 0; r < lastRow(); ++r)
        for (int c = 0; c < oldCols; ++c)
            cells[qsizetype(r) * cols() + c] = m_cells[qsizetype(r) * oldCols + c];
    m_cells.swap(cells);
}

int WorksheetCells::addMaterial(const QString& matNo, const QString& matName, const QString& unit,
                                double price)
{
    const int row = lastRow() + 1;
    m_texts.append(Texts{matNo, matName, unit, QString()});
    m_cells.resize(m_cells.size() + cols());
    m_shortage.append(Shortage::None);
    // The price goes into the row's last column.
    Cell& priceCell = m_cells[qsizetype(row - 1) * cols() + cols() - 1];
    priceCell.kind = Number;
    priceCell.value = price;
    // Only the first row of a name is kept, so a duplicate name still finds the earlier row.
    if (!m_firstRowOfName.contains(matName))
        m_firstRowOfName.insert(matName, row);
    return row;
}

void WorksheetCells::clear()
{
    m_header.clear();
    m_storeCount = 0;
    dropRows();
}

void WorksheetCells::dropRows()
{
    // Given back, not kept for the next worksheet: it may be far smaller.
    m_texts = QVector<Texts>();
    m_cells = QVector<Cell>();
    m_typed.clear();
    m_shortage = QVector<Shortage>();
    m_firstRowOfName.clear();
}

WorksheetCells::Cell& WorksheetCells::cell(int row, int col)
{
    // Throws for the header row and for anything outside the material rows and columns.
    if (!contains(row, col))
        throw std::out_of_range("worksheet cell");
    return m_cells[qsizetype(row - 1) * cols() + col];
}

double WorksheetCells::textNumber(const QString& text)
{
    return NumVal(text);
}

QString* WorksheetCells::textOf(int row, int col)
{
    // Returns the const overload's pointer, which points into m_texts, so this non-const call may
    // change the text through it.
    return const_cast<QString*>(static_cast<const WorksheetCells*>(this)->textOf(row, col));
}

quint16 WorksheetCells::paletteIndex(const QColor& color)
{
    if (!color.isValid())
        return 0;
    const qsizetype found = m_palette.indexOf(color);
    // Index 0 holds the invalid colour, so only a later match is reused; a colour not yet held is
    // appended.
    if (found > 0)
        return static_cast<quint16>(found);
    // With 0x10000 colours held, every index up to 0xFFFF is taken, so one more could not fit in a
    // quint16.
    if (m_palette.size() > 0xFFFF)
        throw std::length_error("worksheet colours");
    m_palette.append(color);
    return static_cast<quint16>(m_palette.size() - 1);
}

QColor WorksheetCells::paletteColor(quint16 index) const
{
    // An index past the end of the palette gives an invalid QColor.
    return m_palette.value(index);
}

QString WorksheetCells::text(int row, int col) const
{
    if (row == 0)
        return col >= 0 && col < cols() ? m_header[col] : QString();
    if (const QString* t = textOf(row, col))
        return *t;
    const Cell* c = cellAt(row, col);
    if (!c)
        return QString();
    // Number cells show their value through NumText(); Typed and Text cells show the text kept in
    // m_typed.
    switch (c->kind) {
    case Empty:
        return QString();
    case Number:
        return NumText(c->value);
    case Typed:
    case Text:
        return m_typed.value(key(row, col));
    }
    return QString();
}

WorksheetCells::Content WorksheetCells::contentOf(const QString& text)
{
    // Empty text empties the cell, and text that is not a number stands as Text worth 0. A number
    // is kept as a bare Number only when NumText() would write it back exactly as typed; otherwise
    // it is kept as Typed, with both the value and the typed text.
    if (text.isEmpty())
        return Content();
    if (!IsNumber(text))
        return Content{Text, 0, text};
    const double value = NumVal(text);
    return text == NumText(value) ? Content{Number, value, QString()} : Content{Typed, value, text};
}

void WorksheetCells::setText(int row, int col, const QString& text)
{
    if (row == 0) {
        m_header[col] = text;
        return;
    }
    // The text columns take the text as it is; other columns go through contentOf() and throw
    // outside the material rows.
    if (QString* t = textOf(row, col))
        *t = text;
    else
        setContent(row, col, contentOf(text));
}

void WorksheetCells::setNumber(int row, int col, double value)
{
    Cell& c = cell(row, col);
    // The typed text is dropped so that text() shows the new value and not the old text.
    if (c.kind == Typed || c.kind == Text)
        m_typed.remove(key(row, col));
    c.kind = Number;
    c.value = value;
}

WorksheetCells::Content WorksheetCells::content(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    if (!c)
        return Content();
    Content content{c->kind, c->value, QString()};
    if (c->kind == Typed || c->kind == Text)
        content.typed = m_typed.value(key(row, col));
    return content;
}

void WorksheetCells::setContent(int row, int col, const Content& content)
{
    Cell& c = cell(row, col);
    // A cell that stops being Typed or Text loses its m_typed entry, so the hash holds text only
    // for cells that show it.
    const bool hadText = c.kind == Typed || c.kind == Text;
    c.kind = content.kind;
    c.value = content.value;
    if (c.kind == Typed || c.kind == Text)
        m_typed.insert(key(row, col), content.typed);
    else if (hadText)
        m_typed.remove(key(row, col));
}

int WorksheetCells::findMaterialRow(const QString& name) const
{
    return m_firstRowOfName.value(name, -1);
}

void WorksheetCells::totalRow(int row)
{
    double total = 0;
    // Empty delivery cells add 0, and so do Text cells, whose value is 0.
    for (int k = 1; k <= m_storeCount; ++k)
        total += number(row, sendCol(k));
    setNumber(row, TotalCol, total);
}

QString WorksheetCells::cellName(int row, int col) const
{
    const QString heading = text(0, col);
    const int store = storeOf(col);
    // Only delivery columns get a store prefix; storeOf() also gives 0 for quantity columns, so
    // those are named by their heading alone.
    const QString column = store > 0 ? storeId(store) + QLatin1Char(' ') + heading : heading;
    return text(row, MatNameCol) + QLatin1Char(' ') + column;
}

QColor WorksheetCells::fore(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    return c ? paletteColor(c->fore) : QColor();
}

void WorksheetCells::setFore(int row, int col, const QColor& color)
{
    cell(row, col).fore = paletteIndex(color);
}

QColor WorksheetCells::back(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    return c ? paletteColor(c->back) : QColor();
}

void WorksheetCells::setRowBack(int row, const QColor& color)
{
    const quint16 back = paletteIndex(color);
    // Covers every column of the row, text columns included; row 0 throws, because cell() takes
    // only material rows.
    for (int c = 0; c < cols(); ++c)
        cell(row, c).back = back;
}

void WorksheetCells::setColumnBack(int col, const QColor& color)
{
    const quint16 back = paletteIndex(color);
    for (int r = 1; r <= lastRow(); ++r)
        cell(r, col).back = back;
}

void WorksheetCells::setShortage(int row, Shortage shortage)
{
    if (row < 1 || row > lastRow())
        throw std::out_of_range("worksheet row");
    m_shortage[row - 1] = shortage;
}

WorksheetCells::Shortage WorksheetCells::shortage(int row) const
{
    // Rows outside 1..lastRow() read as None instead of throwing, unlike setShortage().
    return row >= 1 && row <= lastRow() ? m_shortage[row - 1] : Shortage::None;
}

int WorksheetCells::shortageCount(Shortage shortage) const
{
    // Counts material rows with the given verdict.
    return static_cast<int>(std::count(m_shortage.cbegin(), m_shortage.cend(), shortage));
}
