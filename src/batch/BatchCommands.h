#pragma once

#include "batch/BatchOptions.h"
#include "worksheet/SaveConflict.h"

class BatchConsole;
class BatchUi;
class Notifier;
struct Selection;

/** How a batch command ended; the values are the process's exit statuses. */
/** How a batch run ended; OutcomeUnknown: the connection died during a save's commit and a new one
    could not tell whether the lines were saved. */
enum class BatchExit { Done = 0, Refused = 1, Failed = 2, OutcomeUnknown = 3 };

/**
 * The batch commands: each runs the command of the window's button on \a selection and writes its
 * result where the command line said. Refused means the command stopped at one of its checks (its
 * message already given) or had nothing to write; a failure is logged by the function that met it.
 */
namespace batchcommands
{

/** "產生配送檔" into the folder of the selection. */
BatchExit sendFile(const Selection& selection, Notifier& notifier);

/** "分店配送統計表" (or "分店配送分類統計表" when \a category), then its PDF, CSV and XLS copies. */
BatchExit summary(bool category, const BatchOptions& options, const Selection& selection, Notifier& notifier,
                  BatchUi& ui);

/** The delivery or return notes of \a layout as a PDF file. */
BatchExit notes(BatchOptions::NoteLayout layout, const QString& pdf, const Selection& selection,
                Notifier& notifier);

/** Whether the worksheet command runs 依庫存分配 before writing, and with which stock. */
enum class Allocation { None, KeepingSafetyStock, DippingIntoSafetyStock };

/** "設定配送量", then (when asked) "依庫存分配", then the worksheet as CSV. */
BatchExit worksheet(const QString& csv, const Selection& selection, Notifier& notifier,
                    Allocation allocation = Allocation::None);

/**
 * "設定配送量", the quantities of the CSV file \a from taken in as edits, then "存檔". Lines someone
 * else changed since the file's base are refused, one line each, unless \a choice is Overwrite or
 * KeepTheirs.
 */
BatchExit save(const QString& from, const Selection& selection, Notifier& notifier,
               ConflictChoice choice = ConflictChoice::Ask);

/**
 * "變更記錄" of the selection's date and stores: one line each on standard output, or the CSV file
 * \a csv with a header row. Refused where the installation keeps no history.
 */
BatchExit history(const QString& csv, const Selection& selection, Notifier& notifier, BatchConsole& console);

} // namespace batchcommands
