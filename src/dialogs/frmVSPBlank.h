#pragma once

#include "dialogs/PreviewPlacement.h"
#include "print/PrintCanvas.h"

#include <QDialog>

class PreviewFrame;

/**
 * The blank preview window "報表預覽畫面" of the delivery notes: the canvas with no layout of its
 * own and no page decoration. Each note run makes its own window, draws on vsp() and shows it
 * modally; the shared instance only serves the list of installed printers.
 */
class frmVSPBlank : public QDialog
{
    Q_OBJECT
public:
    explicit frmVSPBlank(QWidget* parent = nullptr);
    static frmVSPBlank& shared();

    PrintCanvas& vsp() { return m_vsp; }
    PreviewFrame& frame() { return *m_frame; }
    /** What the window says in place of a page when the document has none. */
    void setEmptyText(const QString& text);
    /** Shows the window modally where PreviewPlacement puts it; returns when the user leaves it. */
    int showPreview();
    void cmdExit_Click();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void Form_Load();

    PrintCanvas m_vsp;
    PreviewFrame* m_frame = nullptr;
    PreviewPlacement m_placement{*this, QStringLiteral("NotePreview")};
};
