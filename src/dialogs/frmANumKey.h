#pragma once

#include "dialogs/PickerPlacement.h"

#include <QDialog>
#include <QList>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

/**
 * The on-screen keypad of letters and digits for touch screens: large keys append to the
 * display, "確定" or Enter confirms, "離開" leaves.
 */
class frmANumKey : public QDialog
{
    Q_OBJECT
public:
    explicit frmANumKey(QWidget* parent = nullptr);

    /**
     * Shows the keypad under the prompt \a pvHeader, starting with \a pvDefault. True when
     * confirmed, with the typed text in \a pvInputText; otherwise \a pvInputText is untouched.
     */
    bool ShowInput2(QString& pvInputText, const QString& pvHeader,
                    const std::optional<QString>& pvDefault = std::nullopt);

    /** The next showings open beside \a field instead of at the screen's bottom-right corner. */
    void openBeside(QWidget* field) { m_placement.setField(field); }

    QLineEdit* txtDisp() const { return m_txtDisp; }
    QLabel* elaMsg() const { return m_elaMsg; }
    /** Letter keys by index 1–30 (28 is hidden). */
    QPushButton* cmdAlpha(int index) const { return m_cmdAlpha.value(index); }
    /** Number keys by index 0–10 ("00" at 10). */
    QPushButton* cmdNum(int index) const { return m_cmdNum.value(index); }
    QPushButton* cmdBack() const { return m_cmdBack; }
    QPushButton* cmdDel() const { return m_cmdDel; }
    QPushButton* cmdExit() const { return m_cmdExit; }
    QPushButton* cmdEnter() const { return m_cmdEnter; }

    void cmdAlpha_Click(int index);
    void cmdNum_Click(int index);
    void cmdBack_Click();
    void cmdDel_Click();
    void cmdEnter_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setText(const QString& text);

    QLineEdit* m_txtDisp;
    QLabel* m_elaMsg;
    QList<QPushButton*> m_cmdAlpha;
    QList<QPushButton*> m_cmdNum;
    QPushButton* m_cmdBack;
    QPushButton* m_cmdDel;
    QPushButton* m_cmdExit;
    QPushButton* m_cmdEnter;
    bool m_entered = false;
    PickerPlacement m_placement;
};
