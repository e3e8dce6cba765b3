#pragma once

#include "app/Notifier.h"
#include "app/Selection.h"

/**
 * The four store delivery-note commands of the main window's first tab. Each builds one document
 * with a note per taken store on a new blank preview (see NotePreview.h) and shows it modally;
 * the window copies its fields into \a selection and hands over its notifier. Failures are logged
 * under the command's own name and the preview is then not shown.
 */

/** "分店送貨單[A4格式]": A4 notes, one per taken store. */
void fmDPX703_cmdPrintD_Click(const Selection& selection, Notifier& notifier);

/** "分店送貨單[Letter]": Letter pick lists of every material, one per taken store. */
void fmDPX703_cmdPrintLetter_Click(const Selection& selection, Notifier& notifier);

/** "分店送貨單[M1格式]": M1 delivery notes (the HQM layout when CustApp is "MORVA"); stores
    without rows get no page. */
void fmDPX703_cmdPrintA_Click(const Selection& selection, Notifier& notifier);

/** "分店退貨單[M1格式]": M1 return notes of the negative delivery rows; stores without returns
    get no page. */
void fmDPX703_cmdPrintF_Click(const Selection& selection, Notifier& notifier);
