#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

// sheetNamed() comes with the workbook readers.
#include "support/WorkbookReaders.h"

/** The rows of a CSV text as an RFC 4180 reader sees them: quoted fields may hold commas, doubled quotes and
 * line breaks. */
QList<QStringList> parseCsv(const QString& text);
/** The cells of a sheet (from readWorkbook) as texts; every cell must be a text cell or an empty one. */
QList<QStringList> sheetTexts(const QJsonObject& sheet);
