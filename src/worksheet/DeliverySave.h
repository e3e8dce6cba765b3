#pragma once

#include "app/Selection.h"
#include "db/TextComparison.h"
#include "worksheet/SaveConflict.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

class DbConnection;
class Notifier;
class WorksheetModel;

/** How a save ended, and what the worksheet takes from it. */
struct SaveResult {
    enum class Status {
        Saved,     // every line written
        Conflicts, // nothing written: lines changed by someone else (see conflicts)
        TimedOut,  // nothing written: another save held the lock for the whole time-out
        Refused,   // nothing written: a cell holds a number the table cannot store (see problem)
        Failed,    // nothing written: a failure, logged
        Unknown,   // the connection died during the commit and what it left could not be told
    };
    /** A delivery cell's stored line after the save. */
    struct Cell {
        int row = 0;
        int col = 0;
        double qty = 0;
        bool stored = false;
        bool theirs = false; // kept as another clerk left it: the cell takes that value
    };

    Status status = Status::Failed;
    QList<SaveConflict> conflicts;
    QString problem;
    int timeoutSeconds = 0;
    /** The connection died while the commit's answer was on its way; status says what a new
        connection found: Saved (the lines are as this save meant), Failed (as before it), Unknown. */
    bool commitAnswerLost = false;
    QList<Cell> cells;

    explicit operator bool() const { return status == Status::Saved; }
};

/**
 * One save of the worksheet's delivery lines for a date, in one transaction under the save lock
 * (SaveTransaction): every non-zero or already stored line of every store is updated or inserted
 * in MATORDER with the order number "DPX" (+ shift). Inside the lock the stored lines are compared
 * with what the worksheet was built from; lines someone else changed since are conflicts, handled
 * as the options say. Where names and store codes compare as bytes, padding aside
 * (TextComparison::savesInMemory), the lines are read and written set-based (MatOrderBulk);
 * elsewhere each line is looked up and written by the per-line procedures, so the database does
 * the comparing.
 * Failures are logged after the rollback, so no box stands while the lock is held.
 */
class DeliverySave
{
public:
    DeliverySave(const Selection& selection, const WorksheetModel& sheet, const QString& date,
                 DbConnection& connection, Notifier* notifier, const SaveOptions& options);
    SaveResult run();

    /** The status-panel text while a save waits for another one. */
    static QString waitingText() { return QStringLiteral("等待其他存檔完成…"); }

private:
    enum class Action : quint8 { None, Insert, Update, KeepTheirs };
    // One per store and material of the day: kept small, a chain's day has hundreds of thousands.
    struct Line {
        int store = 0; // the first column pair of its store
        int key = 0;   // index of its name's key; its material number is m_materials[key]'s
        int row = 0;   // the worksheet row whose values it takes (see collect())
        int col = 0;   // and its delivery column
        double qty = 0;
        double price = 0;
        double rno = 0;
        double storedQty = 0;
        double storedPrice = 0;
        bool stored = false;
        bool conflicted = false; // another clerk changed it since the build
        bool edited = false;     // the clerk changed one of its cells since the build
        Action action = Action::None;
    };
    struct Material {
        bool listed = false;
        QString matNo;
        double price = 0;
    };

    SaveResult save();
    bool collect(SaveResult& result);
    /** The stored lines \a sql (storedSql(), or it FOR UPDATE) gives, in place of any read before. */
    void readStored(const QString& sql);
    template <typename Rows> void readStoredRows(Rows& rows);
    QString storedSql() const;
    void readMaterials();
    void lookUpEachLine();
    bool decide(SaveResult& result);
    void writeSetBased();
    void writeEachLine();
    void describe(SaveResult& result) const;
    /** The lines this save changes or, on a conflict, leaves to the other clerk: the history's rows. */
    QVector<int> changedLines() const;
    /** The line stays as another clerk left it: by this save's choice or the worksheet's. */
    bool keptTheirs(const Line& line) const;
    deliveryhistory::Change changeOf(const Line& line) const;
    void nameStores(QList<SaveConflict>& conflicts);
    void progress(int percent) const;
    QString keyOfRow(int row) const;
    /** "select \a columns" of the stored lines of the date, order number and stores. */
    QString linesSql(const QString& columns) const;
    bool connectionLost();
    SaveResult::Status outcomeOfLostCommit();

    const Selection& m_selection;
    const WorksheetModel& m_sheet;
    QString m_date;
    QString m_orderNo;
    DbConnection& m_db;
    Notifier* m_notifier;
    SaveOptions m_options;
    TextComparison m_texts;
    QString m_procedure;
    bool m_silent = false;

    QVector<int> m_canonical;          // per store column pair: the first pair of the same store
    QVector<QVector<int>> m_rowsOfKey; // per name key: its worksheet rows, top to bottom
    QHash<QString, int> m_keyIndex;
    QVector<Material> m_materials;   // per name key
    QVector<Line> m_lines;           // stores left to right, names in worksheet order
    QVector<int> m_firstLineOfStore; // per store: index of its first line, -1 for a repeated store
};
