#pragma once

#include "dialogs/RecordRows.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

/**
 * The confirmation dialog: a message, optionally a record set listed on its side, and OK with
 * or without Cancel. Also serves as a one-button message box.
 */
class frmSure : public QDialog
{
    Q_OBJECT
public:
    // The button panel's inner width and the buttons' size, in twips.
    static constexpr int PanelWidth = 6075;
    static constexpr int ButtonWidth = 1455;
    static constexpr int ButtonHeight = 555;

    explicit frmSure(QWidget* parent = nullptr);

    /**
     * Shows \a pvMsg under the caption \a pvTitle; \a pvReturn "N" (any case) offers OK alone.
     * \a pRST, when given, is listed. True when the user pressed OK.
     */
    bool ShowMsg(const QString& pvMsg, const QString& pvTitle, const QString& pvReturn,
                 const RecordRows* pRST = nullptr, const QString& pvButtonOKTitle = QStringLiteral("確定"),
                 const QString& pvButtonCancelTitle = QStringLiteral("取消"), bool pbShortSize = false);
    /** Lists \a pRST with one row per field and one column per record. */
    void PickRST(const RecordRows& pRST);

    QLabel* elaMsg() const { return m_elaMsg; }
    QFrame* ela1() const { return m_ela1; }
    QFrame* elaList() const { return m_elaList; }
    QFrame* elaSure() const { return m_elaSure; }
    QTableWidget* fgList() const { return m_fgList; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void placeButtons(bool okOnly);

    QFrame* m_ela1;
    QLabel* m_elaMsg;
    QFrame* m_elaList;
    QTableWidget* m_fgList;
    QFrame* m_elaSure;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
    bool m_answer = false;
};
