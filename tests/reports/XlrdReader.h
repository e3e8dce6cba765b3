#pragma once

#include <QJsonDocument>
#include <QString>

/**
 * The workbook at \a path as Debian's python3-xlrd reads it: {"sheets": [{"name", "rows":
 * [[[type, value], ...]], "bold": [[row, col], ...]}]}; a null document when it could not be read.
 */
QJsonDocument readWorkbook(const QString& path, QString* error = nullptr);

/** The test data of these tests. */
QString reportsData(const QString& name);
