#pragma once

#include "dialogs/PickerPlacement.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

/**
 * The calendar date picker "選取日期": one month of days, arrows (and PgUp/PgDn) for the months
 * before and after, the arrow keys from day to day, a day picked by a click or Enter, Esc to leave. Keep one
 * instance: it remembers the month it showed.
 */
class frmFgDate : public QDialog
{
    Q_OBJECT
public:
    // The day grid in twips; the week rows share what the header row leaves.
    static constexpr int GridWidth = 4620;
    static constexpr int GridHeight = 3300;
    static constexpr int HeaderHeight = 360;

    explicit frmFgDate(QWidget* parent = nullptr);

    /** The picked date in display form, set when PickDate returns true. */
    QString DATEPICKED;

    /**
     * Shows the calendar modally; with \a date its month (today's when \a date is invalid),
     * without one the month shown last. True when a day was picked.
     */
    bool PickDate(std::optional<QDate> date = std::nullopt);
    /** Draws the month of \a date and marks its day. */
    void DoCalendar(const QDate& date);

    /** The next showings open beside \a field. */
    void openBeside(QWidget* field) { m_placement.setField(field); }
    /** How a stored date "YYYY/MM/DD" becomes the display form; the stored form unless set. */
    void setDateDisplay(std::function<QString(const QString&)> display);

    QTableWidget* fgCal() const { return m_fgCal; }
    QString title() const;
    QString lblDate() const;
    /** The shown month, "YYYY/MM". */
    QString gridTag() const { return m_gridTag; }
    /** The picked date "YYYY/MM/DD", "" while nothing is picked. */
    QString windowTag() const { return m_windowTag; }
    QToolButton* imgPrev() const { return m_imgPrev; }
    QToolButton* imgNext() const { return m_imgNext; }
    QPushButton* cmdExit() const { return m_cmdExit; }

    void imgPrev_Click();
    void imgNext_Click();
    void fgCal_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepMonth(int months, const QString& procedure);
    /** Moves the cursor \a days from its day, to the month of the new day when it lies outside. */
    void stepDays(int days);

    QLabel* m_label1;
    QToolButton* m_imgPrev;
    QToolButton* m_imgNext;
    QLabel* m_lblDate;
    QTableWidget* m_fgCal;
    QPushButton* m_cmdExit;
    QString m_gridTag;
    QString m_windowTag;
    std::function<QString(const QString&)> m_display;
    PickerPlacement m_placement;
};
