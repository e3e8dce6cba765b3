#include "reports/ReportExport.h"

#include "app/ErrorLog.h"
#include "app/ExportGrid.h"
#include "app/ReportPreview.h"
#include "app/Utilities.h"
#include "app/globals.h"
#include "spreadsheet/CsvWriter.h"
#include "platform/Failure.h"
#include "platform/UiServices.h"
#include "spreadsheet/XlsWriter.h"
#include "reports/XlsxReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace
{

QList<QStringList> rowsOf(const ExportGrid& grid)
{
    QList<QStringList> rows;
    rows.reserve(grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r)
        rows << grid.row(r);
    return rows;
}

/** The chosen name with \a suffix added when the clerk typed none; "" when the dialog was cancelled. */
QString chosenFile(QWidget* parent, const QString& title, const QString& filter, const QString& suffix)
{
    QString path = ui().saveFileName(parent, QString(), ReportExport::proposedFileName(title), filter);
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    return path;
}

void writeWorkbook(const XlsWriter::Result& result, const QString& path, const ReportExport::SureDialog& sure)
{
    if (result.status == XlsWriter::Status::CannotOpen) {
        if (sure)
            sure(QStringLiteral("無法開啟輸出檔:") + path);
        return;
    }
    if (!result.ok())
        throw Failure(failure::ApplicationDefined, result.detail);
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
    for (QChar& c : name)
        if (forbidden.contains(c) || c.unicode() == 0)
            c = QLatin1Char('-');
    return name;
}

QString ReportExport::templatePath()
{
    return app::programFolder() + QStringLiteral("/Report.xls");
}

void ReportExport::cmdSaveDoc(ReportPreview& report, QWidget* parent)
{
    try {
        const QString path = chosenFile(
            parent, report.fvHeader, QStringLiteral("csv檔案(*.csv);;所有檔案 (*)"), QStringLiteral("csv"));
        if (path.isEmpty())
            return;
        const ExportGrid& grid = report.fgList();
        QString error;
        if (!CsvWriter::write(path, rowsOf(grid), grid.columnCount(), &error))
            throw Failure(failure::PathFileAccess, error);
    } catch (...) {
        ErrLog(QStringLiteral("frmPrint_cmdSaveDoc_Click"));
    }
}

void ReportExport::cmdSaveXLS(ReportPreview& report, const SureDialog& sure, QWidget* parent)
{
    try {
        const QString path = chosenFile(
            parent, report.fvHeader, QStringLiteral("xls檔案(*.xls);;所有檔案 (*)"), QStringLiteral("xls"));
        if (path.isEmpty())
            return;
        const ExportGrid& grid = report.fgList();
        if (IsFile(templatePath()))
            Save2SampleXLS(grid, path, sure);
        else
            Save2XLS(grid, path, sure);
        QDir::setCurrent(app::programFolder());
    } catch (...) {
        ErrLog(QStringLiteral("frmPrint_cmdSaveXLS_Click"));
    }
}

void ReportExport::Save2XLS(const ExportGrid& grid, const QString& path, const SureDialog& sure)
{
    try {
        // The closed file dialog is cleared from the screen before the work starts.
        QCoreApplication::processEvents();
        writeWorkbook(XlsWriter::writeNew(path, rowsOf(grid), grid.columnCount()), path, sure);
    } catch (...) {
        ErrLog(QStringLiteral("Save2XLS"));
    }
}

void ReportExport::Save2SampleXLS(const ExportGrid& grid, const QString& path, const SureDialog& sure)
{
    try {
        QCoreApplication::processEvents();
        writeWorkbook(XlsWriter::writeFromTemplate(templatePath(), path, rowsOf(grid), grid.columnCount()),
                      path, sure);
    } catch (...) {
        ErrLog(QStringLiteral("Save2SampleXLS"));
    }
}

void ReportExport::cmdSaveXLSX(ReportPreview& report, const SureDialog& sure, QWidget* parent)
{
    try {
        const QString path = chosenFile(parent, report.fvHeader, QStringLiteral("xlsx檔案(*.xlsx);;所有檔案 (*)"),
                                        QStringLiteral("xlsx"));
        if (path.isEmpty())
            return;
        Save2XLSX(report.fgList(), path, sure);
        QDir::setCurrent(app::programFolder());
    } catch (...) {
        ErrLog(QStringLiteral("frmPrint_cmdSaveXLSX_Click"));
    }
}

void ReportExport::Save2XLSX(const ExportGrid& grid, const QString& path, const SureDialog& sure)
{
    try {
        QCoreApplication::processEvents();
        writeWorkbook(XlsxWriter::write(path, XlsxReport::sheetOf(grid)), path, sure);
    } catch (...) {
        ErrLog(QStringLiteral("Save2XLSX"));
    }
}
