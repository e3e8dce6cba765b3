#pragma once

#include "print/PrintCanvas.h"
#include "reports/ExportGrid.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

/**
 * The report preview without its window: the print canvas (vsp) that a report lays out on, the
 * export grid (fgList) it copies its lines into, the title and program code, the logo, and the
 * heading and footer that decorate every page when the document ends. Report logic fills it
 * directly; frmPrint shows it, and the batch mode writes it to PDF without a window.
 */
class ReportPreview : public QObject
{
    Q_OBJECT
public:
    explicit ReportPreview(QObject* parent = nullptr);

    PrintCanvas& vsp() { return m_vsp; }
    ExportGrid& fgList() { return m_fgList; }
    const QImage& imgLogo() const { return m_logo; }

    /** Report title: printed on every page, proposed as the export file name. */
    QString fvHeader;
    /** Program code printed in every page footer. */
    QString fvProgID;

    /** The load steps: logo from LogoFile (the built-in one when it cannot be read), report layout. */
    void Load();
    /** Report layout on the canvas, export grid emptied; \a columns gives the export columns. */
    void ResetPage(std::optional<int> columns = std::nullopt);
    /** Appends one report line to the export grid. */
    void AddFGLine(const QString& line);
    /** Appends one report line given as its cells, each kept whole whatever it holds. */
    void AddFGLine(const QStringList& cells);
    /** Whether the spreadsheet and CSV export buttons are offered (ResetPage received a count). */
    bool exportOffered() const { return m_exportOffered; }

    /** Replaces the logo with the picture in \a path; false (logo unchanged) when it cannot be read. */
    bool loadLogo(const QString& path);
    static QImage builtInLogo();
    /** A picture's own size in twips, from its resolution (96 dpi when it has none). */
    static QSizeF pictureTwips(const QImage& picture);
    /**
     * Where the logo of \a size (twips) goes on a page: at its place (800, 500), scaled down,
     * never up, with its aspect kept, to end left of \a right and above \a bottom. Empty when
     * no room is left.
     */
    static QRectF logoRect(const QSizeF& size, double right, double bottom);
    /** The print time text; tests fix the clock. */
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

signals:
    /** ResetPage ran: the window shows or hides its export buttons. */
    void layoutReset();

private:
    void decoratePages();
    void applyLayout(bool full);

    PrintCanvas m_vsp;
    ExportGrid m_fgList;
    QImage m_logo;
    bool m_exportOffered = false;
    std::function<QDateTime()> m_clock;
};
