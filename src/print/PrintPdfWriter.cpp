#include "print/PrintPdfWriter.h"

#include "platform/Failure.h"
#include "platform/FileReplace.h"
#include "print/PrintDocumentModel.h"
#include "print/PrintRenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{
QPageLayout layoutOf(double width, double height)
{
    const bool landscape = width > height;
    const QSizeF portrait = landscape ? QSizeF(height / 20, width / 20) : QSizeF(width / 20, height / 20);
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}
} // namespace

void PrintPdfWriter::prepareHeap()
{
#if defined(__GLIBC__)
    // For every page Qt's PDF engine takes and frees a few hundred kilobytes (the page's content
    // stream, zlib's state to compress it). With glibc's defaults the freed top of the heap goes
    // back to the system after each page and the next one faults it in afresh, which cost about
    // a third of a note's writing time. Kept up to this much, the same memory serves every page.
    static const bool once = [] {
        constexpr int Keep = 64 * 1024 * 1024;
        mallopt(M_TRIM_THRESHOLD, Keep);
        mallopt(M_MMAP_THRESHOLD, Keep / 2);
        return true;
    }();
    (void)once;
#endif
}

struct PrintPdfStream::Open {
    explicit Open(const QString& path) : file(path), writer(&file) {}
    // The painter does not look at what its writes return: the replacement keeps the first failure
    // for the commit, and the old file stays.
    FileReplacement file;
    QPdfWriter writer;
    QPainter painter;
    // The size of the page in hand, so that a page of the same size needs no new layout.
    double width = -1;
    double height = -1;
};

PrintPdfStream::PrintPdfStream(const QString& path, const QString& title) : m_path(path), m_title(title) {}

PrintPdfStream::~PrintPdfStream()
{
    if (m_open && m_open->painter.isActive())
        m_open->painter.end();
}

void PrintPdfStream::start(const PrintPage* first)
{
    PrintPdfWriter::prepareHeap();
    m_open = std::make_unique<Open>(m_path);
    QPdfWriter& writer = m_open->writer;
    // At 1440 dots per inch one device unit is one twip: the pages are painted unscaled.
    writer.setResolution(1440);
    writer.setTitle(m_title);
    writer.setCreator(m_title);
    if (first) {
        writer.setPageLayout(layoutOf(first->width, first->height));
        m_open->width = first->width;
        m_open->height = first->height;
    }
    if (!m_open->painter.begin(&writer))
        throw Failure(failure::PathFileAccess, QStringLiteral("%1: the PDF cannot be started").arg(m_path));
}

void PrintPdfStream::addPage(const PrintPage& page)
{
    if (m_failure)
        return;
    try {
        if (!m_open) {
            start(&page);
        } else {
            if (page.width != m_open->width || page.height != m_open->height) {
                m_open->writer.setPageLayout(layoutOf(page.width, page.height));
                m_open->width = page.width;
                m_open->height = page.height;
            }
            m_open->writer.newPage();
        }
        PrintRenderer::renderPage(m_open->painter, page);
        ++m_pages;
    } catch (...) {
        m_failure = std::current_exception();
    }
}

void PrintPdfStream::finish()
{
    if (m_failure)
        std::rethrow_exception(m_failure);
    if (!m_open)
        start(nullptr);
    if (!m_open->painter.end() && m_open->file.error() == 0)
        throw Failure(failure::PathFileAccess, QStringLiteral("%1: the PDF cannot be finished").arg(m_path));
    m_open->file.commit();
    m_open.reset();
}

void PrintPdfWriter::write(const PrintDocumentModel& document, const QString& path, const QString& title)
{
    PrintPdfStream stream(path, title);
    for (const PrintPage& page : document.pages())
        stream.addPage(page);
    stream.finish();
}
