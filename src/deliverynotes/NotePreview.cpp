/*
 * Provides the default factory, which makes a canvas without a window, and the PDF host, which
 * streams each laid-out page to a PDF stream and finishes the file only when the run produced at
 * least one page.
 */
#include "deliverynotes/NotePreview.h"

#include "print/PrintCanvas.h"
#include "print/PrintPdfWriter.h"

namespace
{
// Without a window the document is built all the same and simply not shown.
class CanvasOnlyPreview : public NotePreview
{
public:
    PrintCanvas& vsp() override { return m_vsp; }
    void show() override {}

private:
    PrintCanvas m_vsp;
};
} // namespace

NotePreviewFactory& notePreviewFactory()
{
    static NotePreviewFactory factory = [] {
        return std::unique_ptr<NotePreview>(std::make_unique<CanvasOnlyPreview>());
    };
    return factory;
}

PdfNotePreview::PdfNotePreview(const QString& path, bool& written, bool& empty)
    : m_vsp(std::make_unique<PrintCanvas>()), m_stream(std::make_unique<PrintPdfStream>(path)),
      m_written(written), m_empty(empty)
{
    // Each page goes to the stream as soon as the canvas finishes it.
    m_vsp->setPageSink([stream = m_stream.get()](const PrintPage& page) { stream->addPage(page); });
}

PdfNotePreview::~PdfNotePreview() = default;

PrintCanvas& PdfNotePreview::vsp()
{
    return *m_vsp;
}

void PdfNotePreview::show()
{
    // An empty run sets only empty; the stream is not finished and written is left as the caller
    // set it.
    if (m_vsp->pageCount() == 0) {
        m_empty = true;
        return;
    }
    m_stream->finish();
    m_written = true;
}
