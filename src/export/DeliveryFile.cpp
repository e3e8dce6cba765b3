#include "export/DeliveryFile.h"

// Filled in as the database layer arrives.
void fmDPX0509_cmdGenSendFile_Click(const Selection&, Notifier&) {}
