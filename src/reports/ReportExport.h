#pragma once

#include <QString>
#include <functional>

class ExportGrid;
class ReportPreview;

/**
 * The report preview's exports of its export grid: "存檔CSV" and "存檔XLS", the latter as a new
 * Excel 97-2003 workbook or as a copy of the template Report.xls in the program folder with the
 * rows appended, and "存檔XLSX", an Office Open XML workbook with numbers as numbers. The window hands over
 * its report and the confirmation dialog (frmSure) that tells of a workbook that cannot be opened.
 */
class ReportExport
{
public:
    using SureDialog = std::function<void(const QString& text)>;

    /** The name the save dialogs propose for \a title: the title, else the program's name + "報表輸出". */
    static QString proposedFileName(const QString& title);
    /**
     * The template workbook: "Report.xls" in the program folder, found whatever the case of its
     * name (a copy from a Windows installation may be "REPORT.XLS"); that path when there is none.
     */
    static QString templatePath();

    /** Where the export dialogs start: the folder of the last file written, else the home folder. */
    static QString exportFolder();
    /**
     * The save dialog of an export: proposes \a fileName in exportFolder() and gives the dialog
     * \a suffix, so that the name it asks about before replacing a file is the name written. The
     * chosen path, "" when cancelled.
     */
    static QString askFile(const QString& caption, const QString& fileName, const QString& filter,
                           const QString& suffix);
    /** Notes \a path as written: the next export dialog starts in its folder ("" forgets the folder). */
    static void written(const QString& path);

    /** "存檔CSV": asks for a file and writes every grid row with all its cells; the file written, or "". */
    static QString cmdSaveDoc(ReportPreview& report);
    /** "存檔XLS": asks for a file and writes the workbook, from the template when there is one; the file
     * written, or "". */
    static QString cmdSaveXLS(ReportPreview& report, const SureDialog& sure);

    /** A new workbook at \a path: sheet REPORT, the name row F0 ... F(c-1), then the grid's rows; true when
     * written. */
    static bool Save2XLS(const ExportGrid& grid, const QString& path, const SureDialog& sure);
    /** A fresh copy of the template at \a path with the grid's rows below the last used row of REPORT; true
     * when written. */
    static bool Save2SampleXLS(const ExportGrid& grid, const QString& path, const SureDialog& sure);

    /** "存檔XLSX": asks for a file and writes the grid as an .xlsx workbook (XlsxReport); the file
     * written, or "". */
    static QString cmdSaveXLSX(ReportPreview& report, const SureDialog& sure);
    /** The .xlsx workbook at \a path; \a sure tells of a file that cannot be opened; true when written. */
    static bool Save2XLSX(const ExportGrid& grid, const QString& path, const SureDialog& sure);
};
