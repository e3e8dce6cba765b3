#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

/**
 * Runs a Python script with Debian's own interpreter (the one that has xlrd and openpyxl) and
 * returns what it printed as JSON; a null document when it failed, with the reason in \a error.
 */
QJsonDocument runPython(const QString& script, const QStringList& arguments, QString* error = nullptr);

/** The workbook fixture \a name (Report.xls, NoReportSheet.xls) in the tests' data folder. */
QString xlsData(const QString& name);

/**
 * The .xls workbook at \a path as xlrd reads it: {"sheets": [{"name", "rows": [[[type, value],
 * ...]], "merged", "widths", "bold": [[row, col], ...], "fills": {"row,col": colour}}]}, type being
 * xlrd's (0 empty, 1 text, 2 number, 6 blank); a null document when it could not be read.
 */
QJsonDocument readWorkbook(const QString& path, QString* error = nullptr);

/** The cells of a sheet of readWorkbook as texts; every cell must be a text cell or an empty one. */
QList<QStringList> sheetTexts(const QJsonObject& sheet);

/**
 * The rows of the CSV file at \a path as Python's csv module reads them, a UTF-8 byte-order mark
 * left out; nothing when it could not be read, with the reason in \a error.
 */
std::optional<QList<QStringList>> readCsv(const QString& path, QString* error = nullptr);

/**
 * The .xlsx workbook at \a path as openpyxl reads it: {"sheets": [{"name", "rows": [[[type, value],
 * ...]], "bold": [[row, col], ...], "frozen": "A5" or null, "widths": {"A": width, ...},
 * "heights": {"row": points, ...}}]}, where type is openpyxl's ("s" text, "n" number) and ""
 * marks an empty cell; widths and heights only where they were set.
 */
QJsonDocument readXlsx(const QString& path, QString* error = nullptr);

/** Whether LibreOffice is installed (soffice on the PATH). */
bool officeInstalled();

/**
 * The workbook at \a path (.xls or .xlsx) as LibreOffice Calc reads it: {"sheets": [{"name",
 * "rows": [[[type, value], ...]]}]}, type being Calc's value type ("string", "float", ...) and
 * "" an empty cell. Calc runs headless, without a display, in a home and profile of its own that
 * go away afterwards, and is stopped when it takes longer than a few minutes.
 */
QJsonDocument readWithOffice(const QString& path, QString* error = nullptr);

/** Sheet \a name of a document of the readers above; empty when there is none. */
QJsonObject sheetNamed(const QJsonDocument& book, const QString& name);

/**
 * Row \a row of a sheet of readXlsx or readWithOffice, whichever typed it: a text as it is, a number
 * as "<n:value>", an empty cell as "<empty>"; empty cells at the end are left out.
 */
QStringList shownCells(const QJsonObject& sheet, int row);
/** Every row of \a sheet as shownCells gives it. */
QList<QStringList> shownRows(const QJsonObject& sheet);
