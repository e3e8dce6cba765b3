#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class RememberedOptions;
class frmANumKey;
struct Selection;

/**
 * The tab "設定": the heading of the M1 and HQM notes (a parameter every workstation shares,
 * typed or from the keypad), two remembered boxes and the delivery file's folder.
 */
class SettingsTab : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsTab(QWidget* parent = nullptr);

    /** The heading, the folder and the two boxes into \a selection. */
    void addTo(Selection& selection) const;

    /** The heading as the parameter DPX703_HeadM1 holds it when the window opens. */
    void setListHeadM1(const QString& heading);
    /** 安全庫存量檢查 as remembered. */
    void setCheckSCQty(bool ticked);
    /** 分店送貨單(A4)加印物料備注 and the folder as remembered, the default folder when none is. */
    void showRemembered(const RememberedOptions& options);

    // Handlers, named as the window's events are.
    void txtListHeadM1_DblClick();
    /** A typed M1 heading: trimmed and stored as the parameter DPX703_HeadM1. */
    void txtListHeadM1_Validate();
    void cmdSelectFile_Click();
    void txtSendFileDir_DblClick();

signals:
    /** 安全庫存量檢查 was ticked or cleared. */
    void checkSCQtyChanged(bool ticked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /** Opens the picker of \a watched when it is a field that has one; false otherwise. */
    bool openPicker(QObject* watched);
    void selectFolder(const QString& procedure);
    void checkBox_Click(QCheckBox* box);

    QLineEdit* m_txtListHeadM1;
    QCheckBox* m_chkPrintD_MatRemark;
    QCheckBox* m_chkCheckSCQty;
    QLineEdit* m_txtSendFileDir;
    frmANumKey* m_frmANumKey = nullptr;
};
