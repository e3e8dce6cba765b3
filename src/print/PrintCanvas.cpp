#include "print/PrintCanvas.h"

#include "platform/Failure.h"
#include "print/PaperSize.h"
#include "print/PrintPdfWriter.h"

#include <QRegularExpression>

#include <cmath>

namespace
{
// Space between the two page columns.
constexpr double ColumnGap = 360;
// Inner space of a table cell, left and right: text set against a side keeps clear of the rule
// and the next cell's text (figures have no side bearing of their own); centred text needs less,
// and narrow centred number columns (a 500-twip item number) must hold four digits.
constexpr double CellPadSide = 50;
constexpr double CellPadCentred = 25;
// Top and bottom.
constexpr double CellPadY = 20;
// A cell kept to one line sets text too wide for it smaller, but not below this share of the
// font size (in half points); what still does not fit is cut at the cell's edge.
constexpr double LeastShrink = 0.6;

double cellPadX(PrintAlign align)
{
    return align == PrintAlign::Center ? CellPadCentred : CellPadSide;
}

/** A figure (quantity, price, amount): set as small as it takes, never cut, for a cut figure reads as another
 * one. */
bool isFigure(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral("^\\s*[-+]?[0-9][0-9,]*(\\.[0-9]*)?\\s*$"));
    return figure.match(text).hasMatch();
}
} // namespace

PrintCanvas::PrintCanvas(QObject* parent) : QObject(parent) {}

PrintCanvas::~PrintCanvas() = default;

// ---- Pages and areas ---------------------------------------------------------------------------

QSizeF PrintCanvas::paperSize() const
{
    if (m_paper.isEmpty())
        m_paper = papersize::ofPrinter(m_printerName);
    return m_paper;
}

double PrintCanvas::pageWidth() const
{
    if (m_page >= 0 && !inOverlay())
        return m_doc.page(m_page).width;
    if (inOverlay())
        return m_doc.page(m_overlayPage).width;
    const QSizeF p = paperSize();
    return m_orientation == Orientation::Landscape ? p.height() : p.width();
}

double PrintCanvas::pageHeight() const
{
    if (m_page >= 0 && !inOverlay())
        return m_doc.page(m_page).height;
    if (inOverlay())
        return m_doc.page(m_overlayPage).height;
    const QSizeF p = paperSize();
    return m_orientation == Orientation::Landscape ? p.width() : p.height();
}

void PrintCanvas::setOrientation(Orientation orientation)
{
    m_orientation = orientation;
}

void PrintCanvas::setPrinterName(const QString& name)
{
    if (name == m_printerName)
        return;
    m_printerName = name;
    m_paper = QSizeF();
}

void PrintCanvas::setTableSeparators(const QString& separators)
{
    if (separators.size() >= 1)
        m_columnSep = separators.at(0);
    if (separators.size() >= 2)
        m_rowSep = separators.at(1);
}

void PrintCanvas::setPageColumns(int columns)
{
    const int wanted = columns >= 2 ? 2 : 1;
    if (wanted == 2 && m_pageColumns != 2)
        m_columnTop = m_y; // the columns start level with each other, where the switch happened
    m_pageColumns = wanted;
    m_column = 0;
}

double PrintCanvas::areaLeft() const
{
    if (m_pageColumns == 1 || inOverlay())
        return m_marginLeft;
    const double width = (pageWidth() - m_marginLeft - m_marginRight - ColumnGap) / 2;
    return m_marginLeft + m_column * (width + ColumnGap);
}

double PrintCanvas::areaRight() const
{
    if (m_pageColumns == 1 || inOverlay())
        return pageWidth() - m_marginRight;
    const double width = (pageWidth() - m_marginLeft - m_marginRight - ColumnGap) / 2;
    return areaLeft() + width;
}

double PrintCanvas::areaTop() const
{
    return m_pageColumns == 2 ? m_columnTop : m_marginTop;
}

double PrintCanvas::bottomLimit() const
{
    return pageHeight() - m_marginBottom;
}

bool PrintCanvas::atAreaTop() const
{
    return m_y <= areaTop() + 0.5;
}

PrintPage& PrintCanvas::target()
{
    if (inOverlay())
        return m_doc.page(m_overlayPage);
    if (m_page < 0) {
        m_doc.addPage(pageWidth(), pageHeight());
        m_page = 0;
    }
    return m_doc.page(m_page);
}

void PrintCanvas::newPage()
{
    if (m_page < 0)
        target(); // the blank first page still counts as a page
    const QSizeF p = paperSize();
    const bool landscape = m_orientation == Orientation::Landscape;
    m_doc.addPage(landscape ? p.height() : p.width(), landscape ? p.width() : p.height());
    m_page = m_doc.pageCount() - 1;
    handOver(m_page);
    m_column = 0;
    m_columnTop = m_marginTop;
    m_y = m_marginTop;
    m_x = areaLeft();
}

void PrintCanvas::nextArea()
{
    if (m_pageColumns == 2 && m_column == 0) {
        m_column = 1;
        m_y = m_columnTop;
        m_x = areaLeft();
        return;
    }
    newPage();
}

void PrintCanvas::makeRoom(double height)
{
    // The flow never starts above the top margin (paper has no printable edge there); only page
    // overlays, which decorate finished pages, may write into the margins.
    if (!inOverlay() && m_y < m_marginTop)
        m_y = m_marginTop;
    // An item taller than a whole page goes at the top of one and is cut there, never looping.
    if (!inOverlay() && m_y + height > bottomLimit() + 0.5 && !atAreaTop())
        nextArea();
}

double PrintCanvas::lineHeight(const PrintFont& font)
{
    return m_metrics.height(font) * m_lineSpacing / 100.0;
}

// ---- Operations --------------------------------------------------------------------------------

void PrintCanvas::StartDocument()
{
    m_doc.clear();
    m_page = -1;
    m_column = 0;
    m_columnTop = m_marginTop;
    m_overlayPage = -1;
    m_hasTable = false;
    m_tables = 0;
    m_y = m_marginTop;
    m_x = areaLeft();
    m_previewPage = 1;
    m_metrics.clearWidths();
    emit previewChanged();
}

void PrintCanvas::handOver(int upTo)
{
    if (!m_sink)
        return;
    while (m_doc.firstKept() < upTo) {
        m_sink(m_doc.page(m_doc.firstKept()));
        m_doc.dropFirst();
    }
}

void PrintCanvas::EndDocument()
{
    m_overlayPage = -1;
    emit EndDoc();
    handOver(pageCount());
    m_previewPage = qBound(1, m_previewPage, qMax(1, pageCount()));
    emit previewChanged();
}

void PrintCanvas::BreakPage()
{
    if (inOverlay())
        return; // an overlay draws on a finished page; it cannot add one
    newPage();
}

void PrintCanvas::BreakColumn()
{
    if (inOverlay())
        return;
    if (m_page < 0)
        target();
    nextArea();
}

void PrintCanvas::AddParagraph(const QString& text)
{
    const double h = lineHeight(m_font);
    const QStringList lines = m_metrics.wrap(m_font, text, areaRight() - areaLeft());
    for (const QString& line : lines) {
        makeRoom(h);
        PrintPage& page = target();
        if (!line.isEmpty()) {
            const double w = m_metrics.advance(m_font, line);
            double x = areaLeft();
            if (m_align == PrintAlign::Center)
                x = (areaLeft() + areaRight() - w) / 2;
            else if (m_align == PrintAlign::Right)
                x = areaRight() - w;
            page.texts.push_back({line, QRectF(x, m_y, w, h), m_font, m_align, inOverlay()});
        }
        m_y += h;
    }
    m_x = areaLeft();
}

void PrintCanvas::PlaceText(const QString& text)
{
    const QStringList pieces = PrintFontMetrics::splitLines(text);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const double h = lineHeight(m_font);
        const QString& piece = pieces[i];
        if (!piece.isEmpty()) {
            makeRoom(h);
            PrintPage& page = target();
            const double w = m_metrics.advance(m_font, piece);
            double x = m_x;
            if (m_align == PrintAlign::Center)
                x = (areaLeft() + areaRight() - w) / 2;
            else if (m_align == PrintAlign::Right)
                x = areaRight() - w;
            page.texts.push_back({piece, QRectF(x, m_y, w, h), m_font, m_align, inOverlay()});
            m_x = x + w;
        }
        if (i + 1 < pieces.size()) {
            m_y += h;
            m_x = areaLeft();
        }
    }
}

PrintRow PrintCanvas::layoutRow(const TableFormat& format, const QStringList& cells, bool header,
                                const QColor& shade, int table)
{
    PrintRow row;
    row.table = table;
    row.header = header;
    row.font = m_font;
    row.shade = shade;
    row.border = m_border;
    row.overlay = inOverlay();
    row.lineHeight = lineHeight(m_font);
    row.padY = CellPadY;

    const double total = format.totalWidth();
    double x = areaLeft();
    if (m_align == PrintAlign::Center)
        x = (areaLeft() + areaRight() - total) / 2;
    else if (m_align == PrintAlign::Right)
        x = areaRight() - total;

    int lines = 1;
    const int columns = format.columnCount();
    row.cells.resize(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        PrintCell& cell = row.cells[static_cast<size_t>(c)];
        // Cells beyond the format are dropped; missing cells are empty.
        cell.text = c < cells.size() ? cells[c] : QString();
        cell.align = format.alignment(c, PrintAlign::Left);
        cell.padX = cellPadX(cell.align);
        const double width = format.columns()[c].width;
        fitCell(cell, width - 2 * cell.padX);
        lines = qMax(lines, static_cast<int>(cell.lines.size()));
        cell.rect = QRectF(x, 0, width, 0);
        x += width;
    }
    double height = lines * row.lineHeight + 2 * CellPadY;
    // A row taller than the space of a page is cut at the page's foot rather than never placed.
    const double room = bottomLimit() - areaTop();
    if (!inOverlay() && room > row.lineHeight && height > room)
        height = room;
    row.rect = QRectF(x - total, 0, total, height);
    return row;
}

bool PrintCanvas::fitsColumn(const QString& text, const TableFormat& format, int column)
{
    if (column < 0 || column >= format.columnCount())
        return false;
    const double room =
        format.columns()[column].width - 2 * cellPadX(format.alignment(column, PrintAlign::Left));
    return m_metrics.advance(m_font, PrintFontMetrics::oneLine(text)) <= room;
}

void PrintCanvas::fitCell(PrintCell& cell, double width)
{
    if (m_overflow == CellOverflow::Wrap || width <= 0) {
        cell.lines = m_metrics.wrap(m_font, cell.text, width);
        return;
    }
    const QString line = PrintFontMetrics::oneLine(cell.text);
    const double natural = m_metrics.advance(m_font, line);
    if (natural <= width) {
        cell.lines = QStringList{line};
        return;
    }
    // Set smaller in half points, as far as the floor allows; cut what still does not fit.
    const bool figure = isFigure(line);
    const double floor = figure ? 1.0 : std::ceil(m_font.size * LeastShrink * 2) / 2;
    PrintFont smaller = m_font;
    smaller.size = qBound(floor, std::floor(m_font.size * width / natural * 2) / 2, m_font.size);
    while (figure && smaller.size > floor && m_metrics.advance(smaller, line) > width)
        smaller.size -= 0.5;
    cell.fontSize = smaller.size;
    cell.lines = QStringList{figure ? line : m_metrics.cut(smaller, line, width)};
}

void PrintCanvas::placeRow(PrintRow row)
{
    row.rect.moveTop(m_y);
    for (PrintCell& c : row.cells) {
        c.rect.moveTop(m_y);
        c.rect.setHeight(row.rect.height());
    }
    m_y += row.rect.height();
    target().rows.push_back(std::move(row));
}

void PrintCanvas::printHeader(const TableState& table)
{
    for (const QStringList& cells : table.header)
        placeRow(layoutRow(table.headerFormat, cells, true, table.headerShade, table.id));
}

const TableFormat& PrintCanvas::parsedFormat(const QString& format)
{
    // Layouts print one format row after row: parse it once.
    const QString separators = tableSeparators();
    if (format != m_formatText || separators != m_formatSeparators) {
        m_format = TableFormat::parse(format, m_columnSep, m_rowSep);
        m_formatText = format;
        m_formatSeparators = separators;
    }
    return m_format;
}

void PrintCanvas::PrintTable(const QString& format, const QString& header, const QString& body,
                             const QColor& headerShade, const QColor& bodyShade, bool append)
{
    const TableFormat fmt = parsedFormat(format);
    PrintTable(fmt, TableFormat::splitRows(header, m_columnSep, m_rowSep),
               TableFormat::splitRows(body, m_columnSep, m_rowSep), headerShade, bodyShade, append);
}

void PrintCanvas::PrintTable(const TableFormat& fmt, const TableRows& headerRows, const TableRows& bodyRows,
                             const QColor& headerShade, const QColor& bodyShade, bool append)
{
    if (fmt.columnCount() == 0)
        return;

    if (!append || !m_hasTable) {
        m_table = TableState{++m_tables, fmt, headerRows, headerShade};
        m_hasTable = true;
        if (!headerRows.isEmpty()) {
            // The header stays with the first body row: break before it rather than strand it.
            double height = 0;
            for (const QStringList& cells : headerRows)
                height += layoutRow(fmt, cells, true, headerShade, m_table.id).rect.height();
            if (!bodyRows.isEmpty())
                height += layoutRow(fmt, bodyRows.front(), false, bodyShade, m_table.id).rect.height();
            makeRoom(height);
            printHeader(m_table);
        }
    } else if (!headerRows.isEmpty()) {
        m_table.header = headerRows;
        m_table.headerFormat = fmt;
        m_table.headerShade = headerShade;
    }

    if (!inOverlay() && m_y < m_marginTop)
        m_y = m_marginTop;
    for (const QStringList& cells : bodyRows) {
        PrintRow row = layoutRow(fmt, cells, false, bodyShade, m_table.id);
        if (!inOverlay() && m_y + row.rect.height() > bottomLimit() + 0.5 && !atAreaTop()) {
            nextArea();
            printHeader(m_table);
            row =
                layoutRow(fmt, cells, false, bodyShade, m_table.id); // the new area may be placed differently
        }
        placeRow(std::move(row));
    }
    m_x = areaLeft();
}

void PrintCanvas::OpenPageOverlay(int page)
{
    if (page < 1 || page > pageCount())
        throw Failure(failure::SubscriptOutOfRange,
                      QStringLiteral("Page overlay %1 of %2 pages").arg(page).arg(pageCount()));
    if (!inOverlay()) {
        m_savedX = m_x;
        m_savedY = m_y;
    }
    m_overlayPage = page - 1;
    m_x = m_marginLeft;
    m_y = m_marginTop;
}

void PrintCanvas::ClosePageOverlay()
{
    if (!inOverlay())
        return;
    m_overlayPage = -1;
    m_x = m_savedX;
    m_y = m_savedY;
}

void PrintCanvas::DrawPicture(const QImage& picture, double x1, double y1, double x2, double y2)
{
    if (picture.isNull())
        return;
    target().pictures.push_back(
        {picture, QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), inOverlay()});
}

// ---- Output ------------------------------------------------------------------------------------

void PrintCanvas::SavePdf(const QString& path) const
{
    PrintPdfWriter::write(m_doc, path);
}

void PrintCanvas::setPreviewPage(int page)
{
    const int bounded = qBound(1, page, qMax(1, pageCount()));
    if (bounded == m_previewPage)
        return;
    m_previewPage = bounded;
    emit previewChanged();
}

void PrintCanvas::setZoom(int zoom)
{
    const int wanted = zoom > 0 ? zoom : PageView;
    if (wanted == m_zoom)
        return;
    m_zoom = wanted;
    emit previewChanged();
}
