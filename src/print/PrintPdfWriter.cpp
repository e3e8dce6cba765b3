/*
 * Writes laid-out pages into a PDF document built over a file replacement, so the target path
 * changes only when finish() commits. addPage() opens the file on the first page and turns any
 * exception into a kept failure that finish() rethrows. finish() opens an empty file when no page
 * came, ends the document with the title, then commits. write() feeds every page of a model
 * through one stream.
 */
#include "print/PrintPdfWriter.h"

#include "platform/Failure.h"
#include "platform/FileReplace.h"
#include "platform/ProcessHeap.h"
#include "print/PdfDocument.h"
#include "print/PrintDocumentModel.h"

struct PrintPdfStream::Open {
    explicit Open(const QString& path) : file(path), document(file) {}
    // The document does not stop at a failed write: the replacement keeps the first failure for
    // the commit, and the old file stays.
    FileReplacement file;
    PdfDocument document;
};

PrintPdfStream::PrintPdfStream(const QString& path, const QString& title) : m_path(path), m_title(title) {}

PrintPdfStream::~PrintPdfStream() = default;

void PrintPdfStream::start()
{
    prepareProcessHeap();
    m_open = std::make_unique<Open>(m_path);
}

void PrintPdfStream::addPage(const PrintPage& page)
{
    // Once a failure is kept, later pages are dropped, so finish() throws the first one.
    if (m_failure)
        return;
    try {
        if (!m_open)
            start();
        m_open->document.addPage(page);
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
        start();
    m_open->document.finish(m_title);
    // A document that failed while the file recorded no error of its own is reported here;
    // otherwise the file's error is left to commit().
    if (!m_open->document.ok() && m_open->file.error() == 0)
        throw Failure(failure::PathFileAccess, QStringLiteral("%1: the PDF cannot be finished").arg(m_path));
    m_open->file.commit();
    // After the commit the stream holds nothing open; another finish() would open a new file.
    m_open.reset();
}

void PrintPdfWriter::write(const PrintDocumentModel& document, const QString& path, const QString& title)
{
    PrintPdfStream stream(path, title);
    for (const PrintPage& page : document.pages())
        stream.addPage(page);
    stream.finish();
}
