/*
 * Runs the window's commands unattended. Each batch command calls the click handler the window
 * uses, with a Notifier that reports instead of showing, and turns the handler's result into a
 * BatchExit. summary lays a report out into a preview it creates on demand, then writes the
 * requested PDF and spreadsheet copies. notes swaps in a PDF-writing preview factory for one print
 * command, worksheet and save build the worksheet before writing or applying a CSV, and history
 * lists a day's logged delivery changes. Exceptions are logged through ErrLog under a
 * "DPX703_Batch_…" name and end as Failed; refusals end as Refused.
 */
#include "batch/BatchCommands.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "app/Selection.h"
#include "app/Utilities.h"
#include "app/globals.h"
#include "batch/BatchConsole.h"
#include "batch/BatchUi.h"
#include "batch/CsvReader.h"
#include "batch/WorksheetCsv.h"
#include "db/Connection.h"
#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "db/TextComparison.h"
#include "deliverynotes/DeliveryNotes.h"
#include "deliverynotes/NotePreview.h"
#include "export/DeliveryFile.h"
#include "platform/Failure.h"
#include "platform/InputFile.h"
#include "print/PrintCanvas.h"
#include "reports/ReportExport.h"
#include "reports/ReportPreview.h"
#include "reports/SummaryReports.h"
#include "spreadsheet/CsvWriter.h"
#include "worksheet/DeliveryHistory.h"
#include "worksheet/WorksheetAllocation.h"
#include "worksheet/WorksheetCommands.h"
#include "worksheet/WorksheetModel.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace
{

/** Puts the previous note preview factory back on every way out. */
class FactoryScope
{
public:
    // The current factory is copied before being replaced and put back in the destructor, which
    // also runs when the print command throws.
    explicit FactoryScope(NotePreviewFactory factory) : m_previous(notePreviewFactory())
    {
        notePreviewFactory() = std::move(factory);
    }
    ~FactoryScope() { notePreviewFactory() = m_previous; }
    FactoryScope(const FactoryScope&) = delete;
    FactoryScope& operator=(const FactoryScope&) = delete;

private:
    NotePreviewFactory m_previous;
};

} // namespace

BatchExit batchcommands::sendFile(const Selection& selection, Notifier& notifier)
{
    return fmDPX0509_cmdGenSendFile_Click(selection, notifier) ? BatchExit::Done : BatchExit::Refused;
}

BatchExit batchcommands::summary(bool category, const BatchOptions& options, const Selection& selection,
                                 Notifier& notifier, BatchUi& ui)
{
    std::unique_ptr<ReportPreview> report;
    bool shown = false;
    SummaryPreview preview;
    // The report is created and loaded only the first time the layout asks for it; later calls
    // return the same one.
    preview.load = [&report]() -> ReportPreview& {
        if (!report) {
            report = std::make_unique<ReportPreview>();
            report->Load();
        }
        return *report;
    };
    // Showing is only recorded: the run then requires that the command got as far as showing a
    // loaded report.
    preview.show = [&shown] { shown = true; };

    const bool laidOut = category ? fmDPX703_PrintC(selection, notifier, preview, DBConn())
                                  : fmDPX0509_PrintB(selection, notifier, preview, DBConn());
    if (!laidOut || !shown || !report)
        return BatchExit::Refused;

    BatchExit result = BatchExit::Done;
    // The window only tells of a copy it could not open; an unattended run's failures are all logged.
    const auto cannotOpen = [&notifier, &result](const QString& text) {
        notifier.sure(text);
        // The record goes straight to ErrPath under the path/file access number, without ErrLog's
        // beep and box; the run is marked failed while the other copies continue.
        errlog::appendCp950(ErrPath,
                            errlog::record(QStringLiteral("DPX703_Batch_Export"), failure::PathFileAccess,
                                           text, QDateTime::currentDateTime()));
        result = BatchExit::Failed;
    };
    if (!options.pdf.isEmpty()) {
        try {
            // A PDF failure is logged and marks the run failed, but the spreadsheet copies are
            // still tried.
            report->vsp().SavePdf(options.pdf);
        } catch (...) {
            ErrLog(QStringLiteral("DPX703_Batch_SavePdf"));
            result = BatchExit::Failed;
        }
    }
    // Asking for a spreadsheet copy of a report that offers none is refused before any copy is
    // written, even when the PDF was already saved.
    if ((!options.csv.isEmpty() || !options.xls.isEmpty() || !options.xlsx.isEmpty()) &&
        !report->exportOffered()) {
        notifier.dispElaMsg(QStringLiteral("this report offers no CSV, XLS or XLSX copy"));
        return BatchExit::Refused;
    }
    // Each copy names its file when it fails (logged or told); the run fails with it, and the
    // other copies are still written.
    if (!options.csv.isEmpty()) {
        // Sets the batch UI to answer the export's save request with this path; an empty name
        // returned means this copy was not written.
        ui.answerSaveWith(options.csv);
        if (ReportExport::cmdSaveDoc(*report).isEmpty())
            result = BatchExit::Failed;
    }
    if (!options.xls.isEmpty()) {
        ui.answerSaveWith(options.xls);
        if (ReportExport::cmdSaveXLS(*report, cannotOpen).isEmpty())
            result = BatchExit::Failed;
    }
    if (!options.xlsx.isEmpty()) {
        ui.answerSaveWith(options.xlsx);
        if (ReportExport::cmdSaveXLSX(*report, cannotOpen).isEmpty())
            result = BatchExit::Failed;
    }
    return result;
}

BatchExit batchcommands::notes(BatchOptions::NoteLayout layout, const QString& pdf,
                               const Selection& selection, Notifier& notifier)
{
    // The PDF preview sets these: written once its file exists, empty when there were no notes.
    bool written = false;
    bool empty = false;
    {
        // The scope closes before the flags are read, so the earlier factory is already back in
        // place by then.
        FactoryScope scope([&] {
            return std::unique_ptr<NotePreview>(std::make_unique<PdfNotePreview>(pdf, written, empty));
        });
        switch (layout) {
        case BatchOptions::NoteLayout::A4:
            fmDPX703_cmdPrintD_Click(selection, notifier);
            break;
        case BatchOptions::NoteLayout::Letter:
            fmDPX703_cmdPrintLetter_Click(selection, notifier);
            break;
        // M1 and Hqm run the same print command here.
        case BatchOptions::NoteLayout::M1:
        case BatchOptions::NoteLayout::Hqm:
            fmDPX703_cmdPrintA_Click(selection, notifier);
            break;
        case BatchOptions::NoteLayout::Return:
            fmDPX703_cmdPrintF_Click(selection, notifier);
            break;
        }
    }
    if (empty)
        notifier.dispElaMsg(QStringLiteral("no notes to print: nothing written to ") + pdf);
    // With no file written, the run is Refused, and this includes a day with no notes.
    return written ? BatchExit::Done : BatchExit::Refused;
}

BatchExit batchcommands::worksheet(const QString& csv, const Selection& selection, Notifier& notifier,
                                   Allocation allocation)
{
    WorksheetModel sheet;
    // The worksheet is built from the selection; if that is refused, no file is written.
    if (!fmDPX0509_cmdCalc_Click(selection, sheet, notifier))
        return BatchExit::Refused;
    // The allocated cells go into the file as edits over its base: "save --from" writes them.
    if (allocation != Allocation::None &&
        !fmDPX703_cmdAllocate_Click(sheet, notifier, allocation == Allocation::DippingIntoSafetyStock))
        return BatchExit::Failed;
    QString error;
    try {
        // A write error becomes a Failure with the path/file access number, so it is logged
        // through ErrLog like any other exception.
        if (!WorksheetCsv::write(sheet, csv, &error))
            throw Failure(failure::PathFileAccess, error);
    } catch (...) {
        ErrLog(QStringLiteral("DPX703_Batch_Worksheet"));
        return BatchExit::Failed;
    }
    return BatchExit::Done;
}

namespace
{
QString quantity(bool stored, double qty)
{
    // "(無)" marks a store and material with no stored line.
    return stored ? NumText(qty) : QStringLiteral("(無)");
}

// What became of a conflicting line: only a cell the file changed overwrites the other's line.
QString outcome(ConflictChoice choice, const SaveConflict& c)
{
    switch (choice) {
    case ConflictChoice::Overwrite:
        // Under Overwrite, only a cell the file edited replaces the other's value; an unedited one
        // keeps theirs.
        return c.edited ? QStringLiteral("以本檔覆蓋") : QStringLiteral("保留對方");
    case ConflictChoice::KeepTheirs:
        return QStringLiteral("保留對方");
    default:
        return QStringLiteral("衝突");
    }
}
} // namespace

BatchExit batchcommands::save(const QString& from, const Selection& selection, Notifier& notifier,
                              ConflictChoice choice)
{
    // The worksheet first: how large its file may be follows from its size.
    WorksheetModel sheet;
    if (!fmDPX0509_cmdCalc_Click(selection, sheet, notifier))
        return BatchExit::Refused;
    QList<QStringList> rows;
    try {
        // The worksheet's columns, one base column per store and the stamp column, together with
        // the line count including the header, bound how large the file may be.
        const qint64 columns = sheet.cols() + sheet.storeCount() + 1; // with the base columns
        const qint64 limit = CsvReader::limitFor(sheet.lastRow() + 1, columns);
        const InputFile::Result read = InputFile::read(from, limit);
        // A file that is not a regular file, or is too large, is reported and refused without an
        // error record.
        if (read.status == InputFile::Status::NotRegular || read.status == InputFile::Status::TooLarge) {
            // Not a worksheet file at all: refused as a bad file is, not a failure of the program.
            notifier.showMsg(from + QStringLiteral(": ") + read.reason);
            notifier.showMsg(QStringLiteral("nothing saved"));
            return BatchExit::Refused;
        }
        // A missing file is logged as FileNotFound; any other read failure is logged as
        // PathFileAccess.
        if (!read.ok())
            throw Failure(read.status == InputFile::Status::Missing ? failure::FileNotFound
                                                                    : failure::PathFileAccess,
                          read.reason + QStringLiteral(": ") + from);
        rows = CsvReader::parse(read.bytes);
    } catch (...) {
        ErrLog(QStringLiteral("DPX703_Batch_Save"));
        return BatchExit::Failed;
    }
    QStringList problems;
    TextComparison::Rule materialNames;
    try {
        // The database's comparison rule for material names, which apply uses to match the file's
        // material lines.
        materialNames = DatabaseBehaviour::of(DBConn()).texts().rule(TextComparison::Column::MaterialName);
    } catch (...) {
        ErrLog(QStringLiteral("DPX703_Batch_Save"));
        return BatchExit::Failed;
    }
    // Every problem found is shown, prefixed with the file name, and nothing is saved.
    if (!WorksheetCsv::apply(sheet, rows, &problems, materialNames)) {
        for (const QString& problem : problems)
            notifier.showMsg(from + QStringLiteral(": ") + problem);
        notifier.showMsg(QStringLiteral("nothing saved"));
        return BatchExit::Refused;
    }
    // Every conflicting line is named, with what became of it.
    const ConflictResolver resolve = [&](const QList<SaveConflict>& conflicts) {
        // The save command calls this with its conflicts; each is shown with line and column
        // counted from 1, together with the built, current and file quantities.
        for (const SaveConflict& c : conflicts)
            notifier.showMsg(
                QStringLiteral("%1: 第 %2 行, 第 %3 欄 (%4 配送) %5: 建立時 %6, 現在 %7, 本檔 %8")
                    .arg(outcome(choice, c))
                    .arg(c.row + 1)
                    .arg(c.col + 1)
                    .arg(c.storeId, c.matName, quantity(c.builtStored, c.builtQty),
                         quantity(c.nowStored, c.nowQty),
                         NumText(c.mine) + (c.edited ? QString() : QStringLiteral(" (未修改)"))));
        // Overwrite or KeepTheirs are returned as given; Ask becomes Cancel after a message naming
        // the conflict count.
        if (choice != ConflictChoice::Ask)
            return choice;
        notifier.showMsg(QStringLiteral("未存檔: 建立工作表後有 %1 筆數量已被他人修改; 以 --overwrite 或 "
                                        "--keep-theirs 決定如何存檔")
                             .arg(conflicts.size()));
        return ConflictChoice::Cancel;
    };
    SaveResult::Status outcome = SaveResult::Status::Failed;
    // The save command writes outcome; an Unknown status becomes OutcomeUnknown, and any other
    // unsuccessful save ends as Refused.
    if (fmDPX0509_cmdSave_Click(selection, sheet, notifier, resolve, &outcome, deliveryhistory::How::Batch))
        return BatchExit::Done;
    return outcome == SaveResult::Status::Unknown ? BatchExit::OutcomeUnknown : BatchExit::Refused;
}

BatchExit batchcommands::history(const QString& csv, const Selection& selection, Notifier& notifier,
                                 BatchConsole& console)
{
    try {
        const QString date = DBDateSave(selection.orderDate);
        if (date.isEmpty()) {
            notifier.showMsg(QStringLiteral("請輸入訂貨日期"));
            return BatchExit::Refused;
        }
        if (selection.stores.isEmpty()) {
            notifier.showMsg(QStringLiteral("請選擇要配送的分店"));
            return BatchExit::Refused;
        }
        // A database without the change log table is refused rather than listed as having no
        // changes.
        if (!deliveryhistory::kept(DBConn())) {
            notifier.showMsg(QStringLiteral("這個資料庫沒有變更記錄資料表 (MATORDERLOG)"));
            return BatchExit::Refused;
        }
        // For a line that did not exist before the change, the old quantity and old price read
        // "新增".
        const auto old = [](bool had, double value) { return had ? NumText(value) : QStringLiteral("新增"); };
        QList<QStringList> rows{{QStringLiteral("分店"), QStringLiteral("物料"), QStringLiteral("單號"),
                                 QStringLiteral("原數量"), QStringLiteral("新數量"), QStringLiteral("原單價"),
                                 QStringLiteral("新單價"), QStringLiteral("使用者"), QStringLiteral("時間"),
                                 QStringLiteral("方式")}};
        for (const deliveryhistory::Entry& e : deliveryhistory::ofDay(DBConn(), date, selection.stores))
            rows << QStringList{e.storeId,
                                e.matName,
                                e.orderNo,
                                old(e.hadLine, e.oldQty),
                                NumText(e.newQty),
                                old(e.hadLine, e.oldPrice),
                                NumText(e.newPrice),
                                e.user,
                                e.when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                                deliveryhistory::shown(e.how)};
        // Given a CSV path, the rows go only to that file; without one, they are printed
        // tab-separated to the console, header first.
        if (!csv.isEmpty()) {
            QString error;
            // The header row's ten columns give the file its column count.
            if (!CsvWriter::write(csv, rows, int(rows.first().size()), &error)) {
                notifier.showMsg(QStringLiteral("無法寫入 ") + csv + QStringLiteral(": ") + error);
                return BatchExit::Failed;
            }
            return BatchExit::Done;
        }
        for (const QStringList& row : rows)
            console.out(row.join(QLatin1Char('\t')) + QLatin1Char('\n'));
        return BatchExit::Done;
    } catch (...) {
        // Any failure while reading the day's entries or writing them is logged under this name
        // and fails the run.
        ErrLog(QStringLiteral("DPX703_Batch_History"));
        return BatchExit::Failed;
    }
}
