#pragma once

#include "worksheet/SaveConflict.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRect;
class QTableWidget;

/**
 * Tells the clerk which delivery lines someone else changed since the worksheet was built, with
 * the value when built, the value now and this clerk's value, and takes the decision: overwrite
 * with the clerk's edited cells, keep theirs for those lines and save the rest, or cancel (nothing
 * is written). Enter and Esc cancel; the list is one stop of the Tab chain.
 */
class dlgSaveConflicts : public QDialog
{
    Q_OBJECT
public:
    /** Result codes of the dialog (QDialog::Rejected is Cancel). */
    enum Code { OverwriteCode = 10, KeepTheirsCode = 11 };

    explicit dlgSaveConflicts(QWidget* parent = nullptr);

    /** Lists \a conflicts; when some changed again since the clerk last saw them, says so. */
    void setConflicts(const QList<SaveConflict>& conflicts);
    /** Sizes the dialog for its list within \a available, a screen's free area, buttons in view. */
    void fitInto(const QRect& available);
    /** The choice a result code of the dialog stands for. */
    static ConflictChoice choiceOf(int code);

    /** Shows \a conflicts modally (through the UI services) and returns the clerk's choice. */
    static ConflictChoice ask(QWidget* parent, const QList<SaveConflict>& conflicts);

    QTableWidget* list() const { return m_list; }
    QLabel* changedAgainText() const { return m_changedAgain; }
    QPushButton* cmdOverwrite() const { return m_cmdOverwrite; }
    QPushButton* cmdKeepTheirs() const { return m_cmdKeepTheirs; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }

private:
    QLabel* m_changedAgain;
    QTableWidget* m_list;
    QPushButton* m_cmdOverwrite;
    QPushButton* m_cmdKeepTheirs;
    QPushButton* m_cmdCancel;
};
