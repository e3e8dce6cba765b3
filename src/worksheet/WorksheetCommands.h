#pragma once

#include "app/Notifier.h"
#include "app/Selection.h"
#include "worksheet/DeliverySave.h"
#include "worksheet/SaveConflict.h"

#include <QStringList>
#include <functional>

class DayOrders;
class DbConnection;
class TextComparison;
class WorksheetModel;

/**
 * The worksheet's commands. The window hands over what the clerk chose and its worksheet model;
 * messages go out through the notifier.
 */

/** "設定配送量": lays the worksheet out and fills it; true when built (the window fits the
    columns and switches to the worksheet tab). */
bool fmDPX0509_cmdCalc_Click(const Selection& selection, WorksheetModel& sheet, Notifier& notifier);

/**
 * What the first "設定配送量" would otherwise learn on the clerk's time, learned beforehand: the
 * database's text rules and the materials of \a selection's types, read once so the server and
 * the database's own cache have them. Says nothing and never fails; the window runs it once it
 * is open, before the clerk can click. Returns the number, name and unit texts of the first
 * \a firstRows materials as the build will list them: what the worksheet's first screen shows.
 */
QStringList PrepareWorksheetBuild(const Selection& selection, int firstRows = 0);

/** Lays the worksheet out for the chosen stores and material types; false after its message.
    \a texts: the database's text rules when the caller has them (else they are asked). */
bool fmDPX0509_SetFGLIST(const Selection& selection, WorksheetModel& sheet, Notifier& notifier,
                         const TextComparison* texts = nullptr);

/**
 * Fills the column pair of the store whose ID heads \a qtyCol from the day's orders and delivery
 * lines, which the build reads once for every store; false after logging a failure (the store's
 * columns stay as far as they were filled, and the build goes on with the next store).
 */
bool fmDPX0509_CalcSendQty(const DayOrders& day, WorksheetModel& sheet, int qtyCol);

/**
 * Asked when a save meets lines that someone else changed since the worksheet was built, with
 * their stores' names; asked again in the same save, the lines that changed meanwhile are marked.
 * The answer is Overwrite, KeepTheirs or Cancel.
 */
using ConflictResolver = std::function<ConflictChoice(const QList<SaveConflict>& conflicts)>;

/**
 * "存檔": true when every delivery line was saved (the window then shows the first tab). Lines
 * changed by someone else since the build go to \a resolve (none: the save is cancelled); the
 * worksheet then remembers what it saved. \a outcome, when given, receives how the save ended.
 */
bool fmDPX0509_cmdSave_Click(const Selection& selection, WorksheetModel& sheet, Notifier& notifier,
                             const ConflictResolver& resolve = {}, SaveResult::Status* outcome = nullptr,
                             deliveryhistory::How savedBy = deliveryhistory::How::Window);

/**
 * Writes the worksheet's delivery lines for \a date (stored form) on \a connection (DBConn when
 * null), all in one transaction under the save lock: saved when every line was written, else
 * nothing was (see DeliverySave).
 */
SaveResult fmDPX0509_WriteMATORDER(const Selection& selection, const WorksheetModel& sheet, const QString& date,
                                   DbConnection* connection = nullptr, Notifier* progress = nullptr,
                                   const SaveOptions& options = {});

/** The worksheet takes what a save left in MATORDER: stored lines, and the values kept as others left them. */
void TakeSaveResult(WorksheetModel& sheet, const SaveResult& result);

/** "檢查安全庫存": colours the rows short of safety stock; the status panel of \a progress counts them. */
void fmDPX703_cmdCheckSCQty_Click(WorksheetModel& sheet, Notifier* progress = nullptr);

/** What the stock check found, for the status panel: how many rows are short, by colour. */
QString ShortageText(const WorksheetModel& sheet);

/** The stock hint for the cursor cell (\a row, \a col); "" where none is shown. */
QString fmDPX0509_StockHint(const WorksheetModel& sheet, int row, int col, bool checkSCQty);

/**
 * "變更記錄" of the line behind worksheet cell \a row, \a col (a store's column): who changed it
 * from what to what, newest first, as text for the clerk; a plain sentence where there is none or
 * the installation keeps no history. Failures are logged and said.
 */
QString fmDPX0509_CellHistory(const WorksheetModel& sheet, int row, int col);
