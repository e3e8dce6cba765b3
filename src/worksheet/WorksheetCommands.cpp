#include "worksheet/WorksheetCommands.h"

#include "worksheet/WorksheetModel.h"

// Filled in as the database layer arrives; until then the commands do nothing.
bool fmDPX0509_cmdCalc_Click(const Selection&, WorksheetModel&, Notifier&) { return false; }
bool fmDPX0509_SetFGLIST(const Selection&, WorksheetModel&, Notifier&) { return false; }
bool fmDPX0509_CalcSendQty(const Selection&, WorksheetModel&, const QString&, int) { return false; }
bool fmDPX0509_cmdSave_Click(const Selection&, const WorksheetModel&, Notifier&) { return false; }
bool fmDPX0509_WriteMATORDER(const Selection&, const WorksheetModel&, const QString&) { return false; }
void fmDPX703_cmdCheckSCQty_Click(WorksheetModel&) {}
QString fmDPX0509_StockHint(const WorksheetModel&, int, int, bool) { return QString(); }
