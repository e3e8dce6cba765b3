#pragma once

#include "support/WorkbookReaders.h"

#include <QJsonDocument>
#include <QString>

/**
 * The workbook at \a path as xlrd reads it: {"sheets": [{"name", "rows": [[ [type, value], ...]],
 * "merged", "widths", "bold": [[row, col], ...], "fills": {"row,col": colour}}]}.
 */
QJsonDocument readWorkbook(const QString& path, QString* error = nullptr);

/** The test data folder of these tests. */
QString xlsData(const QString& name);
