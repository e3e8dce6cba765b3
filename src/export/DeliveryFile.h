#pragma once

#include "app/Notifier.h"
#include "app/Selection.h"

/** "產生配送檔": writes MATORDER.txt for the order date into the delivery-file folder. */
void fmDPX0509_cmdGenSendFile_Click(const Selection& selection, Notifier& notifier);
