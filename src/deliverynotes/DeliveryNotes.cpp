#include "deliverynotes/DeliveryNotes.h"

// The note layouts follow; until then the commands do nothing.
void fmDPX703_cmdPrintD_Click(const Selection&, Notifier&) {}
void fmDPX703_cmdPrintLetter_Click(const Selection&, Notifier&) {}
void fmDPX703_cmdPrintA_Click(const Selection&, Notifier&) {}
void fmDPX703_cmdPrintF_Click(const Selection&, Notifier&) {}
