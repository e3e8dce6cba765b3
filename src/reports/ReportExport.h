#pragma once

#include <QString>
#include <functional>

class ExportGrid;
class ReportPreview;
class QWidget;

/**
 * The report preview's exports of its export grid: "存檔CSV" and "存檔XLS", the latter as a new
 * Excel 97-2003 workbook or as a copy of the template Report.xls in the program folder with the
 * rows appended, and "存檔XLSX", an Office Open XML workbook with numbers as numbers. The window hands over its report, its own parent for the file dialog and the
 * confirmation dialog (frmSure) that tells of a workbook that cannot be opened.
 */
class ReportExport
{
public:
    using SureDialog = std::function<void(const QString& text)>;

    /** The name the save dialogs propose for \a title: the title, else the program's name + "報表輸出". */
    static QString proposedFileName(const QString& title);
    /** Program folder + "/Report.xls". */
    static QString templatePath();

    /** "存檔CSV": asks for a file and writes every grid row with all its cells; nothing when cancelled. */
    static void cmdSaveDoc(ReportPreview& report, QWidget* parent = nullptr);
    /** "存檔XLS": asks for a file and writes the workbook, from the template when there is one. */
    static void cmdSaveXLS(ReportPreview& report, const SureDialog& sure, QWidget* parent = nullptr);

    /** A new workbook at \a path: sheet REPORT, the name row F0 ... F(c-1), then the grid's rows. */
    static void Save2XLS(const ExportGrid& grid, const QString& path, const SureDialog& sure);
    /** A fresh copy of the template at \a path with the grid's rows below the last used row of REPORT. */
    static void Save2SampleXLS(const ExportGrid& grid, const QString& path, const SureDialog& sure);

    /** "存檔XLSX": asks for a file and writes the grid as an .xlsx workbook (XlsxReport). */
    static void cmdSaveXLSX(ReportPreview& report, const SureDialog& sure, QWidget* parent = nullptr);
    /** The .xlsx workbook at \a path; \a sure tells of a file that cannot be opened. */
    static void Save2XLSX(const ExportGrid& grid, const QString& path, const SureDialog& sure);
};
