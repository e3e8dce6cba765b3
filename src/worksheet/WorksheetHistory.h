#pragma once

#include "worksheet/WorksheetModel.h"

#include <QList>
#include <QObject>

/**
 * Undo and redo of the clerk's commands on the worksheet's delivery cells, back to the build.
 * Every step the model announces (WorksheetModel::edited) is recorded; a new step drops what
 * could be redone. A rebuild (a model reset) empties the history. A step is only undone or redone
 * while its cells still hold what it left there; a cell changed another way (a save that took
 * another clerk's line) empties the history instead.
 */
class WorksheetHistory : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Done, Nothing, CellsChanged };

    explicit WorksheetHistory(WorksheetModel& sheet, QObject* parent = nullptr);

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    /** Puts back the cells of the last step; \a cells (when given) is how many it changed. */
    Outcome undo(int* cells = nullptr);
    Outcome redo(int* cells = nullptr);
    void clear();

signals:
    /** What can be undone or redone changed. */
    void changed();

private:
    using Step = QList<WorksheetModel::Change>;
    void record(const Step& step);
    /** True when the step's cells hold what it left (\a after) or what it found. */
    bool holds(const Step& step, bool after) const;
    Outcome move(QList<Step>& from, QList<Step>& to, bool forward, int* cells);

    WorksheetModel& m_sheet;
    QList<Step> m_undo;
    QList<Step> m_redo;
};
