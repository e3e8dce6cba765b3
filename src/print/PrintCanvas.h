#pragma once

#include "print/PrintDocumentModel.h"
#include "print/PrintFontMetrics.h"
#include "print/PrintPage.h"
#include "print/TableFormat.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

/**
 * The print canvas: the settings and operations that reports and delivery notes draw with, and
 * the layout engine that turns them into the pages of a PrintDocumentModel. Positions and sizes
 * are twips from the top-left corner of the page, font sizes points. Nothing is printed until
 * a renderer paints the pages: the preview, the printer (CanvasPrinter) and the PDF writer paint the same
 * ones.
 */
class PrintCanvas : public QObject
{
    Q_OBJECT
public:
    enum class Orientation { Portrait, Landscape };
    /** Zoom value of the page view: the whole page fits the preview. */
    static constexpr int PageView = 0;

    explicit PrintCanvas(QObject* parent = nullptr);
    ~PrintCanvas() override;

    // ---- Document operations --------------------------------------------------------------
    /** Discards every page; the next drawing starts page 1 at the left and top margins. */
    void StartDocument();
    /** Completes the document; EndDoc is emitted before this returns. */
    void EndDocument();
    /** Continues on a new page at the top margin, in the first page column. */
    void BreakPage();
    /** Continues at the top of the next page column; from the last column, on a new page. */
    void BreakColumn();
    // Text and tables that would start above the top margin start at it; overlays are exempt.

    /** Prints \a text between the margins by the alignment, wrapped; y moves below it. */
    void AddParagraph(const QString& text);
    /** Prints \a text on the line at y without a line break of its own; x moves to its end. */
    void PlaceText(const QString& text);
    /**
     * Prints a table at y (see TableFormat). With \a append the body rows continue the table
     * printed last; its header (this call's, else the table's own) is repeated only where the
     * canvas itself breaks the page inside the table.
     */
    void PrintTable(const QString& format, const QString& header, const QString& body,
                    const QColor& headerShade = QColor(), const QColor& bodyShade = QColor(),
                    bool append = false);
    /**
     * The same with the format parsed once by the caller and the rows given as cells: a cell's
     * text is printed whole whatever it holds, separators included. Data reaches tables this way.
     */
    void PrintTable(const TableFormat& format, const TableRows& header, const TableRows& body,
                    const QColor& headerShade = QColor(), const QColor& bodyShade = QColor(),
                    bool append = false);
    /** Until ClosePageOverlay, drawing goes onto finished page \a page (1-based), over its content. */
    void OpenPageOverlay(int page);
    void ClosePageOverlay();
    void DrawPicture(const QImage& picture, double x1, double y1, double x2, double y2);

    /** Writes the whole document to a PDF file; throws Failure when it cannot be written. */
    void SavePdf(const QString& path) const;

    /** Takes each finished page of a streamed document, in order. */
    using PageSink = std::function<void(const PrintPage& page)>;
    /**
     * Streams the documents drawn from now on: each page goes to \a sink once the flow has left
     * it (the last ones at EndDocument, after EndDoc) and is then let go, so that a document of
     * any length holds one page. The pages still count; overlays can reach only pages kept. An
     * empty sink keeps every page again.
     */
    void setPageSink(PageSink sink) { m_sink = std::move(sink); }

    // ---- Settings ---------------------------------------------------------------------------
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation);
    double marginLeft() const { return m_marginLeft; }
    double marginRight() const { return m_marginRight; }
    double marginTop() const { return m_marginTop; }
    double marginBottom() const { return m_marginBottom; }
    void setMarginLeft(double twips) { m_marginLeft = twips; }
    void setMarginRight(double twips) { m_marginRight = twips; }
    void setMarginTop(double twips) { m_marginTop = twips; }
    void setMarginBottom(double twips) { m_marginBottom = twips; }
    /** Size of the current page (of the next one while none is drawn yet). */
    double pageWidth() const;
    double pageHeight() const;

    const QString& fontName() const { return m_font.name; }
    double fontSize() const { return m_font.size; }
    bool fontBold() const { return m_font.bold; }
    void setFontName(const QString& name) { m_font.name = name; }
    void setFontSize(double points) { m_font.size = points; }
    void setFontBold(bool bold) { m_font.bold = bold; }
    const PrintFont& font() const { return m_font; }

    PrintAlign textAlign() const { return m_align; }
    void setTextAlign(PrintAlign align) { m_align = align; }
    double currentX() const { return m_x; }
    double currentY() const { return m_y; }
    void setCurrentX(double twips) { m_x = twips; }
    void setCurrentY(double twips) { m_y = twips; }
    /** Percent of single spacing; sets the height of text lines and table rows. */
    int lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(int percent) { m_lineSpacing = percent > 0 ? percent : 100; }
    /** Two characters: column separator, then row separator. */
    QString tableSeparators() const { return QString(m_columnSep) + m_rowSep; }
    void setTableSeparators(const QString& separators);
    QChar columnSeparator() const { return m_columnSep; }
    QChar rowSeparator() const { return m_rowSep; }
    TableBorder tableBorder() const { return m_border; }
    void setTableBorder(TableBorder border) { m_border = border; }
    /** What table cells do with text wider than their column: wrap (the default) or keep to one line. */
    CellOverflow cellOverflow() const { return m_overflow; }
    void setCellOverflow(CellOverflow overflow) { m_overflow = overflow; }
    /** 1: the space between the margins; 2: that space split into two columns side by side. */
    int pageColumns() const { return m_pageColumns; }
    void setPageColumns(int columns);

    /** The printer the pages are laid out for ("": the default printer); printing itself is CanvasPrinter's.
     */
    const QString& printerName() const { return m_printerName; }
    void setPrinterName(const QString& name);

    int pageCount() const { return m_doc.pageCount(); }
    /** The page the preview shows, 1-based; kept within the document. */
    int previewPage() const { return m_previewPage; }
    void setPreviewPage(int page);
    /** PageView or a percentage. */
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);

    const PrintDocumentModel& document() const { return m_doc; }
    /** See PrintDocumentModel::setPackingThreshold. */
    void setPackingThreshold(size_t bytes) { m_doc.setPackingThreshold(bytes); }
    /** Whether \a text fits on one line of column \a column of \a format at the current font,
        without being set smaller or cut. */
    bool fitsColumn(const QString& text, const TableFormat& format, int column);
    /** Height of one text line or table text line in \a font at the current line spacing. */
    double lineHeight(const PrintFont& font);

signals:
    /** The document was completed; handlers may decorate its pages through page overlays. */
    void EndDoc();
    /** The pages, the preview page or the zoom changed. */
    void previewChanged();

private:
    struct TableState {
        int id = 0;
        TableFormat headerFormat;
        QList<QStringList> header;
        QColor headerShade;
    };

    PrintPage& target();
    bool inOverlay() const { return m_overlayPage >= 0; }
    void newPage();
    void nextArea();
    double areaLeft() const;
    double areaRight() const;
    double areaTop() const;
    double bottomLimit() const;
    bool atAreaTop() const;
    void makeRoom(double height);
    QSizeF paperSize() const;
    PrintRow layoutRow(const TableFormat& format, const QStringList& cells, bool header, const QColor& shade,
                       int table);
    void fitCell(PrintCell& cell, double width);
    const TableFormat& parsedFormat(const QString& format);
    void placeRow(PrintRow row);
    void printHeader(const TableState& table);
    void handOver(int upTo);

    PrintDocumentModel m_doc;
    PrintFontMetrics m_metrics;

    Orientation m_orientation = Orientation::Portrait;
    double m_marginLeft = 720;
    double m_marginRight = 720;
    double m_marginTop = 1000;
    double m_marginBottom = 1000;
    PrintFont m_font{QStringLiteral("新細明體"), 10, false};
    PrintAlign m_align = PrintAlign::Left;
    double m_x = 720;
    double m_y = 1000;
    int m_lineSpacing = 100;
    QChar m_columnSep = QLatin1Char('|');
    QChar m_rowSep = QLatin1Char(';');
    TableBorder m_border = TableBorder::All;
    CellOverflow m_overflow = CellOverflow::Wrap;
    int m_pageColumns = 1;
    QString m_printerName;
    mutable QSizeF m_paper; // portrait, twips; empty until asked
    // The format string parsed last, with the separators it was parsed with.
    QString m_formatText;
    QString m_formatSeparators;
    TableFormat m_format;

    int m_page = -1; // index of the page drawn on; -1 while page 1 is still blank
    int m_column = 0;
    double m_columnTop = 1000;
    int m_overlayPage = -1;
    double m_savedX = 0;
    double m_savedY = 0;
    int m_tables = 0;
    bool m_hasTable = false;
    TableState m_table;

    int m_previewPage = 1;
    int m_zoom = PageView;
    PageSink m_sink;
};
