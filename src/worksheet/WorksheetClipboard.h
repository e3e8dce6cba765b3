#pragma once

#include "worksheet/WorksheetModel.h"

#include <QList>
#include <QString>
#include <QStringList>

/**
 * The worksheet and the clipboard of the spreadsheet programs. Out: cells as tab-separated lines.
 * In: a block of cells lands on the worksheet as it lies (line by line on the rows shown, cell by
 * cell on the columns from the cursor's on); each cell goes through the editing rule, a read-only
 * cell only takes what it already holds, and the paste is all or nothing.
 */
class WorksheetClipboard
{
public:
    /** The cells of \a rows x \a cols as tab-separated lines; a cell holding a tab, a line end or a
        quote is quoted, as the spreadsheet programs write them. */
    static QString copyText(const WorksheetModel& sheet, const QList<int>& rows, const QList<int>& cols);

    /**
     * A block of cells from clipboard text: tab-separated lines (a quoted cell may hold tabs and
     * line ends), or, without a tab, one column of lines. The last line end ends the block. Empty
     * when a line without tabs holds a comma outside quotes (\a problem then says why): it could
     * be one cell ("1,234") or several, so nothing is guessed.
     */
    static QList<QStringList> parse(const QString& text, QString* problem = nullptr);

    /** Why a pasted cell that looks like a number in a form of its own ("1 234", "(12)", "12-",
        "1,2") is not taken for one; "" for any other cell. */
    static QString guessRefusal(const QString& cell);

    /** A pasted cell as the worksheet takes it: blanks trimmed, full-width digits and signs as ASCII,
        thousands separators dropped where they group by three ("1,234.5" -> "1234.5"). */
    static QString normalized(const QString& cell);

    /**
     * Where \a block lands: its lines on \a rows (the worksheet rows shown from the cursor's down),
     * its cells on the columns from \a firstCol on. Empty, with \a problem, when it does not fit.
     */
    static QList<WorksheetModel::CellText> place(const QList<QStringList>& block, const QList<int>& rows,
                                                 int firstCol, int columnCount, QString* problem);

    struct Check {
        QList<WorksheetModel::CellText> edits; // the delivery cells that change
        QStringList refusals;                  // one per cell refused, naming it
    };
    struct Pasted {
        int cells = 0;   // delivery cells changed, as one step
        QString problem; // why nothing was pasted; "" when the paste went in
    };
    /**
     * Pastes \a text with its first cell at \a firstCol of the first of \a rows (the worksheet rows
     * shown from the cursor's down): all of it as one step, or nothing, with every refused cell named;
     * a block that covers no delivery cell is refused whole.
     */
    static Pasted paste(WorksheetModel& sheet, const QString& text, const QList<int>& rows, int firstCol);

    /** Each target by the editing rule, its text normalized; no edits are worth taking unless
        there are no refusals. */
    static Check check(const WorksheetModel& sheet, const QList<WorksheetModel::CellText>& targets);
};
