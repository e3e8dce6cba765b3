/*
 * Each of the four note commands becomes one run of a shared driver. The layout picks margins and
 * printer, every store of the selection is drawn in turn onto the canvas of a new preview, and the
 * finished document is shown. The date and, in shift mode, the shift are checked before anything
 * is built, and any exception during the run is logged under the command's log name. M1 layouts
 * count a store's rows first, skip stores with none and pass the count on to their note printer.
 * The Letter layout fetches the order-name comparison rule once per run.
 */
#include "deliverynotes/DeliveryNotes.h"

#include "app/ErrorLog.h"
#include "db/Connection.h"
#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "deliverynotes/NotePreview.h"
#include "deliverynotes/PagedNote.h"
#include "deliverynotes/PrintSOrderA4.h"
#include "deliverynotes/PrintSOrderHQM.h"
#include "deliverynotes/PrintSOrderLetter.h"
#include "deliverynotes/PrintSOrderM1.h"
#include "print/PrintCanvas.h"

namespace
{

// M1Delivery and M1Return share margins, printer choice and row counting; they differ only in the
// returns flag passed to the count and to the note printer.
enum class NoteLayout { A4, Letter, M1Delivery, M1Return };

// logName is the error-log entry on failure, caption labels the progress reported per store, and
// layout picks margins and the note printer.
struct NoteCommand {
    QString logName;
    QString caption;
    NoteLayout layout;
    /** Said by the preview when no store gave a page, so an empty run does not look broken. */
    QString emptyText = QString();
};

// The margins and printer of each command, set in the order the notes have always set them.
void setUpDocument(PrintCanvas& vsp, const Selection& selection, NoteLayout layout)
{
    // Only M1 layouts drop the top margin; every layout but A4 goes to the named M1 printer when
    // one is set, otherwise the canvas keeps its printer.
    const bool m1 = layout == NoteLayout::M1Delivery || layout == NoteLayout::M1Return;
    if (m1)
        vsp.setMarginTop(0);
    if (layout != NoteLayout::A4 && !selection.m1Printer.isEmpty())
        vsp.setPrinterName(selection.m1Printer);
    vsp.setTableSeparators(QStringLiteral("|;"));
    vsp.setOrientation(PrintCanvas::Orientation::Portrait);
    // Letter also sets its own top margin of 700; the M1 top of 0 set above is left as it is.
    switch (layout) {
    case NoteLayout::A4:
        vsp.setMarginBottom(100);
        break;
    case NoteLayout::Letter:
        vsp.setMarginTop(700);
        vsp.setMarginBottom(600);
        break;
    case NoteLayout::M1Delivery:
    case NoteLayout::M1Return:
        vsp.setMarginBottom(100);
        break;
    }
    vsp.setFontName(QStringLiteral("細明體"));
}

void runNoteCommand(const NoteCommand& command, const Selection& selection, Notifier& notifier)
{
    try {
        // An empty saved date is taken as no date, and the run stops before any preview exists.
        const QString date = DBDateSave(selection.orderDate);
        if (date.isEmpty()) {
            notifier.showMsg(QStringLiteral("請輸入配送日期"));
            return;
        }
        // In shift mode a shift must be chosen; the message goes out through both showMsg and
        // dispElaMsg.
        if (selection.shiftMode() && selection.shiftId.isEmpty()) {
            notifier.showMsg(QStringLiteral("請指定班別"));
            notifier.dispElaMsg(QStringLiteral("請指定班別"));
            return;
        }

        // Declared outside the busy block so the preview outlives it and is shown only after the
        // busy state ends.
        std::unique_ptr<NotePreview> preview;
        {
            // The window is held while the document is built; the modal preview holds it after.
            BusyScope busy(notifier);
            // Each run gets a new preview from whatever factory is installed; its canvas is set up
            // before StartDocument.
            preview = notePreviewFactory()();
            PrintCanvas& vsp = preview->vsp();
            setUpDocument(vsp, selection, command.layout);
            vsp.StartDocument();

            const bool m1 =
                command.layout == NoteLayout::M1Delivery || command.layout == NoteLayout::M1Return;
            const bool returns = command.layout == NoteLayout::M1Return;
            // The HQM printer replaces the M1 one only for delivery notes under CustApp MORVA;
            // return notes always use PrintSOrderM1.
            const bool hqm =
                command.layout == NoteLayout::M1Delivery && selection.custApp == QLatin1String("MORVA");
            const auto& stores = selection.stores;
            // Every Letter note looks its quantities up by one rule of the database's.
            TextComparison::Rule orderNames;
            // Other layouts leave orderNames default-constructed; only the Letter branch reads it.
            if (command.layout == NoteLayout::Letter)
                orderNames =
                    DatabaseBehaviour::of(DBConn()).texts().rule(TextComparison::Column::OrderMaterialName);
            // first keeps a page break from preceding the first store that prints: with stores A
            // (no rows), B and C, B starts page one and only C is preceded by BreakPage.
            bool first = true;
            for (qsizetype i = 0; i < stores.size(); ++i) {
                const QString& store = stores[i];
                // M1 and HQM notes give a store without rows no page at all; the count just made
                // is the one their page numbers need.
                const long count =
                    m1 ? NoteRowCount(selection, date, selection.matTypes, store, returns) : -1;
                // For A4 and Letter the count is -1 and every store prints; M1 stores print only
                // when their count is positive.
                if (!m1 || count > 0) {
                    if (!first)
                        vsp.BreakPage();
                    first = false;
                    switch (command.layout) {
                    case NoteLayout::A4:
                        PrintSOrderA4(vsp, selection, date, selection.matTypes, store);
                        break;
                    case NoteLayout::Letter:
                        PrintSOrderLetter(vsp, selection, date, selection.matTypes, store,
                                          LetterQuantities::modeFor(orderNames), orderNames);
                        break;
                    case NoteLayout::M1Delivery:
                    case NoteLayout::M1Return:
                        if (hqm)
                            PrintSOrder_HQM(vsp, selection, date, selection.matTypes, store, count);
                        else
                            PrintSOrderM1(vsp, selection, date, selection.matTypes, store, returns, count);
                        break;
                    }
                }
                // Progress counts every store, skipped ones included: the third of four reports 3
                // * 100 / 4 = 75. An empty store list never enters the loop, so nothing divides by
                // zero.
                notifier.progress(command.caption, static_cast<int>((i + 1) * 100 / stores.size()));
            }
            vsp.EndDocument();
            // Only a run that laid out no page gets the command's empty text, and only the return
            // command supplies one.
            if (vsp.pageCount() == 0 && !command.emptyText.isEmpty())
                preview->setEmptyText(command.emptyText);
        }
        preview->show();
    } catch (...) {
        ErrLog(command.logName);
    }
}

} // namespace

void fmDPX703_cmdPrintD_Click(const Selection& selection, Notifier& notifier)
{
    runNoteCommand(
        {QStringLiteral("fmDPX703_cmdPrintD_Click"), QStringLiteral("分店送貨單[A4格式]"), NoteLayout::A4},
        selection, notifier);
}

void fmDPX703_cmdPrintLetter_Click(const Selection& selection, Notifier& notifier)
{
    runNoteCommand({QStringLiteral("fmDPX703_cmdPrintLetter_Click"), QStringLiteral("分店送貨單[Letter]"),
                    NoteLayout::Letter},
                   selection, notifier);
}

void fmDPX703_cmdPrintA_Click(const Selection& selection, Notifier& notifier)
{
    runNoteCommand({QStringLiteral("fmDPX703_cmdPrintA_Click"), QStringLiteral("分店送貨單[M1格式]"),
                    NoteLayout::M1Delivery},
                   selection, notifier);
}

void fmDPX703_cmdPrintF_Click(const Selection& selection, Notifier& notifier)
{
    // M1 runs skip stores without rows, so a return run can end with no page; this text is what
    // the preview then shows.
    runNoteCommand({QStringLiteral("fmDPX703_cmdPrintF_Click"), QStringLiteral("分店退貨單[M1格式]"),
                    NoteLayout::M1Return, QStringLiteral("沒有退貨資料")},
                   selection, notifier);
}
