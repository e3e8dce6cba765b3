#pragma once

#include "app/Notifier.h"
#include "app/Selection.h"

#include <QString>

class DbRecordSet;

/**
 * "產生配送檔": writes MATORDER.txt for the order date into the delivery-file folder; true when
 * written. A folder that does not exist is offered to be made (a Yes/No question); every message
 * names the folder or the file it is about.
 */
bool fmDPX0509_cmdGenSendFile_Click(const Selection& selection, Notifier& notifier);

/**
 * Writes the rows of \a result, from where it stands, to \a path: a header line of the column
 * names, then one line per row, values by their column type, CP950 with CR LF. A first column
 * named RNO is left out. False when the result is empty (the file untouched) or writing failed,
 * with the file and the reason in \a reason. The file is replaced whole or not at all, so a
 * failure leaves the earlier file as it was.
 */
bool SaveRST2CSV(DbRecordSet& result, const QString& path, bool append = false, QString* reason = nullptr);

/** The query of the delivery file for \a date (stored form). */
QString DeliveryFileSql(const QString& date);
