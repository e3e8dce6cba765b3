#pragma once

#include <QString>
#include <functional>
#include <memory>

class PrintCanvas;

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
