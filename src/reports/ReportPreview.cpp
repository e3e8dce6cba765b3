/*
 * Keeps a report's print canvas and export grid together. ResetPage lays out the canvas and
 * empties the grid, and a report then adds its lines to both. When the canvas ends its document,
 * the EndDoc connection runs decoratePages, which writes the heading, print time, footer and logo
 * onto each page's overlay. The grid takes its separators from the canvas on reset and before each
 * text line, so both split lines alike.
 */
#include "reports/ReportPreview.h"

#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "app/globals.h"

#include <QImageReader>
#include <QPainter>

namespace
{
const QString ReportFont = QStringLiteral("標楷體");
// The number of export columns the grid gets when ResetPage receives no count; the export buttons
// are not offered then.
constexpr int ExportColumnsWithoutCount = 100;
// The logo's place on every page, and the space it keeps from the heading texts and the body.
constexpr double LogoX = 800;
// Positions and gap are in twips (1440 per inch), the same units that printable and pictureTwips
// convert with.
constexpr double LogoY = 500;
constexpr double LogoGap = 60;
// A logo is printed from at most this many dots per inch: a photo-sized picture would only
// weigh down every page of the printout and the PDF.
constexpr double LogoDpi = 300;

/** \a logo ready to be drawn into \a rect: made smaller when it has far more dots than print needs. */
QImage printable(const QImage& logo, const QRectF& rect)
{
    // Twips to dots at LogoDpi: a 1440 × 720 twip rect allows 300 × 150 dots, and each side is at
    // least 1, so scaled never gets an empty size.
    const QSize most(qMax(1, qRound(rect.width() / 1440 * LogoDpi)),
                     qMax(1, qRound(rect.height() / 1440 * LogoDpi)));
    // A logo within both limits is drawn as it is; a larger one, say 1200 × 600 into 300 × 150, is
    // shrunk with its shape kept.
    if (logo.width() <= most.width() && logo.height() <= most.height())
        return logo;
    return logo.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
} // namespace

ReportPreview::ReportPreview(QObject* parent)
    : QObject(parent), m_fgList(this), m_logo(builtInLogo()),
      m_clock([] { return QDateTime::currentDateTime(); })
{
    // Pages get their heading and footer only when the document ends, once the page count is
    // known.
    connect(&m_vsp, &PrintCanvas::EndDoc, this, &ReportPreview::decoratePages);
}

void ReportPreview::Load()
{
    try {
        if (IsFile(LogoFile))
            loadLogo(LogoFile); // an unreadable logo leaves the built-in one, without a word
        applyLayout(false);
        m_vsp.setPreviewPage(1);
    } catch (...) {
        ErrLog(QStringLiteral("frmPrint_Form_Load"));
    }
}

void ReportPreview::applyLayout(bool full)
{
    m_vsp.setPreviewPage(1);
    m_vsp.setTableSeparators(QStringLiteral("#;"));
    m_vsp.setTableBorder(TableBorder::All);
    m_vsp.setMarginTop(1200);
    m_vsp.setMarginBottom(1000);
    m_vsp.setLineSpacing(120);
    m_vsp.setFontName(ReportFont);
    m_vsp.setFontSize(10);
    m_vsp.setZoom(PrintCanvas::PageView);
    if (full) {
        m_vsp.setFontBold(false);
        m_vsp.setTextAlign(PrintAlign::Left);
    }
}

void ReportPreview::ResetPage(std::optional<int> columns)
{
    try {
        applyLayout(true);
        m_fgList.setSeparators(m_vsp.columnSeparator(), m_vsp.rowSeparator());
        // A count offers the export buttons; without one, the grid still takes up to 100 columns.
        m_exportOffered = columns.has_value();
        m_fgList.setColumns(columns ? *columns : ExportColumnsWithoutCount);
        m_fgList.clearRows();
        emit layoutReset();
    } catch (...) {
        ErrLogSilent(QStringLiteral("frmPrint_ResetPage"));
    }
}

void ReportPreview::AddFGLine(const QString& line)
{
    try {
        // A report may have changed the separators since ResetPage.
        m_fgList.setSeparators(m_vsp.columnSeparator(), m_vsp.rowSeparator());
        m_fgList.addLine(line);
    } catch (...) {
        ErrLog(QStringLiteral("frmPrint_AddFGLine"));
    }
}

void ReportPreview::AddFGLine(const QStringList& cells)
{
    try {
        m_fgList.addCells(cells);
    } catch (...) {
        ErrLog(QStringLiteral("frmPrint_AddFGLine"));
    }
}

void ReportPreview::decoratePages()
{
    // Tracks an open overlay so that the catch can close it before logging.
    bool open = false;
    try {
        const int n = m_vsp.pageCount();
        const QString printed = m_clock().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        QRectF logoAt;
        QImage logo;
        for (int i = 1; i <= n; ++i) {
            m_vsp.OpenPageOverlay(i);
            open = true;
            const PrintPage& page = m_vsp.document().page(i - 1);
            // Texts already on the page before the heading; those from this index on are this
            // page's heading texts.
            const size_t headingFrom = page.texts.size();
            m_vsp.setFontName(ReportFont);
            m_vsp.setFontSize(12);
            m_vsp.setFontBold(false);
            m_vsp.setTextAlign(PrintAlign::Center);
            m_vsp.setCurrentY(400);
            m_vsp.AddParagraph(CustName);

            m_vsp.setFontSize(15);
            m_vsp.setFontBold(true);
            m_vsp.setCurrentY(700);
            m_vsp.AddParagraph(fvHeader);

            m_vsp.setCurrentY(m_vsp.marginTop() - 300);
            m_vsp.setFontSize(8);
            m_vsp.setTextAlign(PrintAlign::Right);
            m_vsp.AddParagraph(QStringLiteral("列印時間: ") + printed);

            // The logo keeps to the heading band: left of the heading texts, above the body.
            if (i == 1) {
                double right = m_vsp.pageWidth() - m_vsp.marginRight();
                // Only heading texts that reach below the logo's top (LogoY) narrow it: the logo
                // must end LogoGap left of the leftmost such text.
                for (size_t t = headingFrom; t < page.texts.size(); ++t)
                    if (page.texts[t].rect.bottom() > LogoY)
                        right = qMin(right, page.texts[t].rect.left() - LogoGap);
                // The bottom limit keeps LogoGap clear above the body's top margin.
                logoAt = logoRect(pictureTwips(m_logo), right, m_vsp.marginTop() - LogoGap);
                if (!logoAt.isEmpty())
                    logo = printable(m_logo, logoAt);
            }

            m_vsp.setCurrentX(m_vsp.marginLeft());
            // The footer sits 150 twips below the body's bottom margin, and its three texts share
            // that line, set left, centre and right.
            m_vsp.setCurrentY(m_vsp.pageHeight() - m_vsp.marginBottom() + 150);
            m_vsp.setFontBold(true);
            m_vsp.setTextAlign(PrintAlign::Left);
            m_vsp.PlaceText(QStringLiteral("程式編號:") + fvProgID);
            m_vsp.setTextAlign(PrintAlign::Center);
            m_vsp.PlaceText(CustName);
            m_vsp.setTextAlign(PrintAlign::Right);
            m_vsp.PlaceText(QStringLiteral("頁次:%1/%2").arg(i).arg(n));

            if (!logoAt.isEmpty())
                m_vsp.DrawPicture(logo, logoAt.left(), logoAt.top(), logoAt.right(), logoAt.bottom());
            m_vsp.ClosePageOverlay();
            open = false;
        }
    } catch (...) {
        // Without this, an exception partway through a page would leave its overlay open.
        if (open)
            m_vsp.ClosePageOverlay();
        ErrLog(QStringLiteral("frmPrint_vsp_EndDoc"));
    }
}

bool ReportPreview::loadLogo(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    m_logo = picture;
    return true;
}

QImage ReportPreview::builtInLogo()
{
    // A small neutral mark: the installation's own logo file normally replaces it.
    QImage logo(96, 40, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 70, 140), 2));
    p.setBrush(QColor(225, 236, 248));
    p.drawRoundedRect(QRectF(1, 1, 94, 38), 8, 8);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 70, 140));
    p.drawText(QRectF(0, 0, 96, 40), Qt::AlignCenter, QStringLiteral("DPX"));
    // The painter must end before the image is returned, because it is still drawing on it.
    p.end();
    return logo;
}

QRectF ReportPreview::logoRect(const QSizeF& size, double right, double bottom)
{
    const double width = right - LogoX;
    const double height = bottom - LogoY;
    if (size.isEmpty() || width <= 0 || height <= 0)
        return QRectF();
    // Scales down only: 1440 × 600 twips with right 2000 and bottom 1140 gives room of 1200 × 640,
    // so the scale is min(1, 0.833, 1.067) = 0.833, giving 1200 × 500 at (800, 500).
    const double scale = qMin(1.0, qMin(width / size.width(), height / size.height()));
    return QRectF(LogoX, LogoY, size.width() * scale, size.height() * scale);
}

QSizeF ReportPreview::pictureTwips(const QImage& picture)
{
    if (picture.isNull())
        return QSizeF();
    // Dots per meter × 0.0254 gives dots per inch; 3780 gives about 96, so a 96 × 40 picture
    // measures 1440 × 600 twips.
    const double dpiX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() * 0.0254 : 96.0;
    return QSizeF(picture.width() * 1440.0 / dpiX, picture.height() * 1440.0 / dpiY);
}
