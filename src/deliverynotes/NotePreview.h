#pragma once

#include <QString>
#include <functional>
#include <memory>

class PrintCanvas;
class PrintPdfStream;

/**
 * The page host a delivery-note run draws on: a new one per run, its canvas filled by the
 * command, then shown modally. This floor has no windows, so the floor that has them installs a
 * factory (normally the blank preview window frmVSPBlank, see windowNotePreview); tests install
 * one that keeps the document for reading.
 */
class NotePreview
{
public:
    virtual ~NotePreview() = default;
    /** The canvas the notes are drawn on. */
    virtual PrintCanvas& vsp() = 0;
    /** Shows the finished document modally; returns when the user leaves it. */
    virtual void show() = 0;
    /** What the preview says in place of a page when the document has none; hosts that show
        nothing ignore it. */
    virtual void setEmptyText(const QString& text) { (void)text; }
};

using NotePreviewFactory = std::function<std::unique_ptr<NotePreview>()>;

/**
 * The factory every note command asks for its page host. Until a window floor sets it, it makes
 * a canvas without a window whose show() does nothing (batch runs, headless tools).
 */
NotePreviewFactory& notePreviewFactory();

/**
 * The page host of a run whose notes go to the PDF file \a path instead of a window: each page is
 * written as soon as it is laid out and then let go, so a run of any number of stores holds one
 * page. show() finishes the file and sets \a written; a run without pages writes nothing and sets
 * \a empty. Failures of the file are thrown by show(), for the command to log under its name.
 */
class PdfNotePreview : public NotePreview
{
public:
    PdfNotePreview(const QString& path, bool& written, bool& empty);
    ~PdfNotePreview() override;
    PrintCanvas& vsp() override;
    void show() override;

private:
    std::unique_ptr<PrintCanvas> m_vsp;
    std::unique_ptr<PrintPdfStream> m_stream;
    bool& m_written;
    bool& m_empty;
};

/** A NotePreview around a new \a Window that has vsp(), setEmptyText() and showPreview() (frmVSPBlank). */
template <class Window> class WindowNotePreview : public NotePreview
{
public:
    PrintCanvas& vsp() override { return m_window->vsp(); }
    void show() override { m_window->showPreview(); }
    void setEmptyText(const QString& text) override { m_window->setEmptyText(text); }

private:
    std::unique_ptr<Window> m_window = std::make_unique<Window>();
};

/** The factory to install from a window floor: notePreviewFactory() = windowNotePreview<frmVSPBlank>(); */
template <class Window> NotePreviewFactory windowNotePreview()
{
    return [] { return std::unique_ptr<NotePreview>(std::make_unique<WindowNotePreview<Window>>()); };
}
