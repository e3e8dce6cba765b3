/*
 * Exports the report preview's grid as CSV, as XLS (from a template in the program folder when
 * there is one, otherwise a new workbook) or as XLSX. Each command asks for a path through one
 * shared dialog, writes the file, and notes its folder for the next dialog. Exceptions are caught
 * in every command and save function, logged with ErrLog, and turned into "" or false.
 * writeWorkbook turns a writer's result into true, into a message and false, or into a thrown
 * failure.
 */
#include "reports/ReportExport.h"

#include "app/ErrorLog.h"
#include "app/Utilities.h"
#include "app/globals.h"
#include "platform/Failure.h"
#include "platform/FileReplace.h"
#include "platform/InputFile.h"
#include "platform/UiServices.h"
#include "reports/ExportGrid.h"
#include "reports/ReportPreview.h"
#include "reports/XlsxReport.h"
#include "spreadsheet/CsvWriter.h"
#include "spreadsheet/XlsTemplateAppender.h"
#include "spreadsheet/XlsWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <functional>

namespace
{

// row() fills every column, so each copied row has exactly the grid's column count.
QList<QStringList> rowsOf(const ExportGrid& grid)
{
    QList<QStringList> rows;
    rows.reserve(grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r)
        rows << grid.row(r);
    return rows;
}

// One folder for the whole process, shared by the three exports; empty until a file is written.
QString& lastFolder()
{
    static QString folder;
    return folder;
}

bool writeWorkbook(const XlsWriter::Result& result, const QString& path, const ReportExport::SureDialog& sure)
{
    // A file that cannot be opened is not thrown: it is shown through the dialog when one is
    // given, with the reason only when there is an error code. The false keeps askAndWrite from
    // noting the folder.
    if (result.status == XlsWriter::Status::CannotOpen) {
        if (sure)
            sure(QStringLiteral("無法開啟輸出檔:") + path +
                 (result.error != 0 ? QStringLiteral("\r\n") + fileWriteReason(result.error) : QString()));
        return false;
    }
    if (result.ok())
        return true;
    // Any other failure throws: with a code as a file write failure naming the path, else carrying
    // the writer's detail text.
    if (result.error != 0)
        throw FileWriteFailure(path, result.error);
    throw Failure(failure::ApplicationDefined, result.detail);
}

// A template that cannot serve is the installation's fault, not the target's: it is named, and
// logged as any failure is, before anything is written.
void checkTemplate(const QString& templatePath)
{
    // The read is bounded by the template size limit; its reason stands unless the template check
    // sets its own.
    const InputFile::Result read = InputFile::read(templatePath, XlsTemplateAppender::TemplateFileLimit);
    QString why = read.reason;
    if (read.ok() && XlsTemplateAppender::checkTemplate(read.bytes, XlsWriter::sheetName(), &why))
        return;
    throw Failure(failure::PathFileAccess, QStringLiteral("範本檔 %1 無法讀取: %2").arg(templatePath, why));
}

// The three export buttons share their dialog: the report's name with \a suffix proposed in the last
// export folder, the suffix handed to the dialog so the name it checks is the name written. \a write
// writes the chosen file; the path is noted for the next dialog when it did. "" when cancelled or not
// written.
QString askAndWrite(ReportPreview& report, const QString& caption, const QString& suffix,
                    const std::function<bool(const QString&)>& write)
{
    // The title becomes the proposed name, "A/B" giving "A-B.csv"; the filter is built from the
    // same suffix.
    const QString path = ReportExport::askFile(
        caption, ReportExport::proposedFileName(report.fvHeader) + QLatin1Char('.') + suffix,
        suffix + QStringLiteral("檔案(*.") + suffix + QStringLiteral(");;所有檔案 (*)"), suffix);
    if (path.isEmpty())
        return QString();
    // A write that returns false leaves the remembered folder as it was.
    if (!write(path))
        return QString();
    ReportExport::written(path);
    return path;
}

} // namespace

QString ReportExport::proposedFileName(const QString& title)
{
    QString name = title;
    if (name.isEmpty())
        return app::programName() + QStringLiteral("報表輸出");
        // Only the proposal changes: the title keeps its date slashes everywhere else.
#ifdef Q_OS_WIN
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
#else
    static const QString forbidden = QStringLiteral("/");
#endif
    // Each forbidden character and each NUL is replaced one for one, so the name keeps its length.
    for (QChar& c : name)
        if (forbidden.contains(c) || c.unicode() == 0)
            c = QLatin1Char('-');
    return name;
}

QString ReportExport::templatePath()
{
    const QString folder = app::programFolder();
    const QString name = QStringLiteral("Report.xls");
    // The exact name is tried first, then a case-blind match among the folder's files, hidden ones
    // included. When neither exists the exact path is still returned, and the IsFile test in
    // cmdSaveXLS then chooses a new workbook.
    if (QFileInfo::exists(folder + QLatin1Char('/') + name))
        return folder + QLatin1Char('/') + name;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : files)
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + file;
    return folder + QLatin1Char('/') + name;
}

QString ReportExport::exportFolder()
{
    const QString& last = lastFolder();
    // A remembered folder that is no longer a directory falls back to the home folder.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

void ReportExport::written(const QString& path)
{
    // An empty path clears the remembered folder.
    lastFolder() = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

QString ReportExport::askFile(const QString& caption, const QString& fileName, const QString& filter,
                              const QString& suffix)
{
    return ui().saveFileName(caption, exportFolder() + QLatin1Char('/') + fileName, filter, suffix);
}

QString ReportExport::cmdSaveDoc(ReportPreview& report)
{
    try {
        return askAndWrite(report, QStringLiteral("存檔CSV"), QStringLiteral("csv"),
                           [&](const QString& path) {
                               const ExportGrid& grid = report.fgList();
                               // The CSV write always reports success; any exception from it
                               // reaches the catch below instead.
                               replaceFile(path, CsvWriter::toBytes(rowsOf(grid), grid.columnCount()));
                               return true;
                           });
    } catch (...) {
        // The failure is logged under the handler's name and the command returns "" as for a
        // cancel.
        ErrLog(QStringLiteral("frmPrint_cmdSaveDoc_Click"));
        return QString();
    }
}

QString ReportExport::cmdSaveXLS(ReportPreview& report, const SureDialog& sure)
{
    try {
        return askAndWrite(report, QStringLiteral("存檔XLS"), QStringLiteral("xls"),
                           [&](const QString& path) {
                               const ExportGrid& grid = report.fgList();
                               // The choice is made at the moment of writing, by whether the
                               // template file exists then.
                               const bool done = IsFile(templatePath()) ? Save2SampleXLS(grid, path, sure)
                                                                        : Save2XLS(grid, path, sure);
                               // The current directory is set back to the program folder whether
                               // or not the write succeeded.
                               QDir::setCurrent(app::programFolder());
                               return done;
                           });
    } catch (...) {
        ErrLog(QStringLiteral("frmPrint_cmdSaveXLS_Click"));
        return QString();
    }
}

bool ReportExport::Save2XLS(const ExportGrid& grid, const QString& path, const SureDialog& sure)
{
    try {
        // The closed file dialog is cleared from the screen before the work starts.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return writeWorkbook(XlsWriter::writeNew(path, rowsOf(grid), grid.columnCount()), path, sure);
    } catch (...) {
        ErrLog(QStringLiteral("Save2XLS"));
        return false;
    }
}

bool ReportExport::Save2SampleXLS(const ExportGrid& grid, const QString& path, const SureDialog& sure)
{
    try {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The template is checked before any output is opened, so an unusable one leaves the
        // target untouched.
        checkTemplate(templatePath());
        return writeWorkbook(
            XlsWriter::writeFromTemplate(templatePath(), path, rowsOf(grid), grid.columnCount()), path, sure);
    } catch (...) {
        ErrLog(QStringLiteral("Save2SampleXLS"));
        return false;
    }
}

QString ReportExport::cmdSaveXLSX(ReportPreview& report, const SureDialog& sure)
{
    try {
        return askAndWrite(report, QStringLiteral("存檔XLSX"), QStringLiteral("xlsx"),
                           [&](const QString& path) {
                               const bool done = Save2XLSX(report.fgList(), path, sure);
                               QDir::setCurrent(app::programFolder());
                               return done;
                           });
    } catch (...) {
        ErrLog(QStringLiteral("frmPrint_cmdSaveXLSX_Click"));
        return QString();
    }
}

bool ReportExport::Save2XLSX(const ExportGrid& grid, const QString& path, const SureDialog& sure)
{
    try {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The sheet built from the grid goes through the same result handling as the XLS paths.
        return writeWorkbook(XlsxWriter::write(path, XlsxReport::sheetOf(grid)), path, sure);
    } catch (...) {
        ErrLog(QStringLiteral("Save2XLSX"));
        return false;
    }
}
