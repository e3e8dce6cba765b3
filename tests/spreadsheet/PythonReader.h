#pragma once

#include <QJsonDocument>
#include <QString>
#include <QStringList>

/**
 * Runs a Python script with Debian's own interpreter (which has xlrd) and returns what it printed
 * as JSON; a null document when it failed, with its error output in \a error.
 */
QJsonDocument runPython(const QString& script, const QStringList& arguments, QString* error = nullptr);

/**
 * The workbook at \a path as xlrd reads it: {"sheets": [{"name", "rows": [[ [type, value], ...]],
 * "merged", "widths", "bold": [[row, col], ...], "fills": {"row,col": colour}}]}.
 */
QJsonDocument readWorkbook(const QString& path, QString* error = nullptr);

/** The test data folder of these tests. */
QString xlsData(const QString& name);
