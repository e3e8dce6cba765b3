#pragma once

#include "app/Selection.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RememberedOptions;
class StoreList;
class fmMultiSelect;
class frmCombo;
class frmFgDate;
class frmPickF2;

/**
 * The clerk's choices beside the store list: order date, shift, material types, print options
 * and printer, with the buttons of the commands that take them in their places among the fields.
 * Every field opens its picker by double-click, F4, Alt+Down or Enter; the order date can also be
 * typed. Picks and ticks worth keeping are remembered at once.
 */
class SelectionPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SelectionPanel(StoreList& stores, QWidget* parent = nullptr);
    ~SelectionPanel() override;

    /** What the panel shows, with the stores it takes from the list, as the commands take it;
        the heading, the folder and the boxes of the other tabs are left for the window to add. */
    Selection selection() const;

    /** The parameter CustApp as read when the window opens. */
    void setCustApp(const QString& param);
    /** The parameter ShiftMatRpt as read when the window opens: "Y" shows the shift. */
    void setShiftMatRpt(const QString& param);
    void setOrderDate(const QString& displayDate);
    /** The material types and the M1 printer as remembered. */
    void showRememberedPicks(const RememberedOptions& options);
    /** 分店送貨單不印金額 and 選擇所有分店 as remembered. */
    void showRememberedBoxes(const RememberedOptions& options);

    QPushButton* cmdCalc() const { return m_cmdCalc; }
    /** 分店配送統計表 to 分店退貨單[M1格式], in the order of their Ctrl+1 to Ctrl+6 keys. */
    const QList<QPushButton*>& printButtons() const { return m_printButtons; }
    QPushButton* cmdGenSendFile() const { return m_cmdGenSendFile; }

    // Handlers, named as the window's events are.
    void txtOrderDate_DblClick();
    void txtShiftName_DblClick();
    void txtMatType_DblClick();
    void Label2_Click();
    void txtM1Printer_DblClick();
    void Label4_DblClick();
    /** A typed order date: shown in display form when it is a date of the Calendar form, else
        refused with a message, in a box \a withBox, else in the status panel. True when taken. */
    bool txtOrderDate_Validate(bool withBox);

signals:
    /** A refusal for the status panel's flash. */
    void dispElaMsg(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /** Opens the picker of \a watched when it is a field that has one; false otherwise. */
    bool openPicker(QObject* watched);
    void checkBox_Click(QCheckBox* box);

    StoreList& m_stores; // shows 選擇所有分店
    QCheckBox* m_chkSelectAll;
    QLineEdit* m_txtOrderDate;
    QLabel* m_lblShift;
    QLineEdit* m_txtShiftName;
    QLineEdit* m_txtShiftID;
    QLabel* m_label2;
    QLineEdit* m_txtMatType;
    QPushButton* m_cmdCalc;
    QCheckBox* m_chkLandscape;
    QCheckBox* m_chkNotPrintMatType;
    QCheckBox* m_chkPrintQty0;
    QCheckBox* m_chkPrintOrderNoAmt;
    QList<QPushButton*> m_printButtons;
    QLabel* m_label4;
    QLineEdit* m_txtM1Printer;
    QPushButton* m_cmdGenSendFile;

    // The pickers keep their instances: the calendar remembers the month it showed last.
    frmFgDate* m_frmFgDate = nullptr;
    frmCombo* m_frmCombo = nullptr;
    frmPickF2* m_frmPickF2 = nullptr;
    fmMultiSelect* m_fmMultiSelect = nullptr;

    QString m_custApp;
    QString m_shiftMatRpt = QStringLiteral("N");
};
