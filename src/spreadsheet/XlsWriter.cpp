/*
 * Writes report grids as Excel 97-2003 files, either from a newly built workbook stream or by
 * appending rows to the workbook stream of a template compound file. Both paths store the stream
 * under the name "Workbook" in the root storage, padded by outOfMiniStream, and hand the
 * serialized compound file to save. save maps a failure to open the target to CannotOpen and a
 * failure to write or commit to Failed, keeping the failure's message and system error.
 */
#include "spreadsheet/XlsWriter.h"

#include "platform/FileReplace.h"
#include "spreadsheet/CompoundFile.h"
#include "spreadsheet/XlsRowWriter.h"
#include "spreadsheet/XlsTemplateAppender.h"
#include "spreadsheet/XlsWorkbook.h"

#include <QFile>
#include <optional>

namespace
{

const QString streamName = QStringLiteral("Workbook");

// Excel's own files keep the workbook stream out of the mini stream, and not every reader looks for
// it there; the zeros after the last EOF are read as nothing.
QByteArray outOfMiniStream(QByteArray stream)
{
    // A stream of 100 bytes grows to 4096 with trailing zeros; a longer one is returned unchanged.
    if (stream.size() < 4096)
        stream.resize(4096, '\0');
    return stream;
}

XlsWriter::Result result(XlsWriter::Status status, const QString& detail)
{
    return XlsWriter::Result{status, detail};
}

XlsWriter::Result save(const QString& path, const QByteArray& bytes)
{
    // Held in an optional so that a failure to construct it is told apart from a failure to write,
    // giving CannotOpen rather than Failed.
    std::optional<FileReplacement> file;
    try {
        file.emplace(path);
    } catch (const FileWriteFailure& failure) {
        return XlsWriter::Result{XlsWriter::Status::CannotOpen, failure.message(), failure.error()};
    }
    try {
        file->write(bytes);
        file->commit();
    } catch (const FileWriteFailure& failure) {
        return XlsWriter::Result{XlsWriter::Status::Failed, failure.message(), failure.error()};
    }
    return {};
}

} // namespace

XlsWriter::Result XlsWriter::writeNew(const QString& path, const QList<QStringList>& rows, int columns)
{
    // The + 1 counts the row of column names written above the rows.
    if (columns < 0 || columns > XlsRowWriter::MaxColumns || rows.size() + 1 > XlsRowWriter::MaxRows)
        return result(
            Status::Failed,
            QStringLiteral("%1 rows of %2 columns do not fit in a sheet").arg(rows.size()).arg(columns));
    CompoundFile file;
    file.setStream(CompoundFile::root, streamName,
                   outOfMiniStream(XlsWorkbook::reportStream(sheetName(), rows, columns)));
    return save(path, file.serialize());
}

XlsWriter::Result XlsWriter::writeFromTemplate(const QString& templatePath, const QString& path,
                                               const QList<QStringList>& rows, int columns)
{
    // Rows are not counted here: they go below the template's last used row, so only append can
    // tell they overflow, as TooManyRows.
    if (columns < 0 || columns > XlsRowWriter::MaxColumns)
        return result(Status::Failed, QStringLiteral("%1 columns do not fit in a sheet").arg(columns));
    QFile in(templatePath);
    if (!in.open(QIODevice::ReadOnly))
        return result(Status::CannotOpen, in.errorString());
    QString why;
    auto file = CompoundFile::parse(in.readAll(), &why);
    if (!file)
        return result(Status::CannotOpen, why);
    const int stream = file->find(CompoundFile::root, streamName);
    // An entry named Workbook that is a storage, not a stream, is refused like a missing one.
    if (stream < 0 || file->entry(stream).kind != CompoundFile::Kind::Stream)
        return result(Status::CannotOpen, QStringLiteral("no Excel 97-2003 workbook stream"));
    XlsTemplateAppender::Problem problem = XlsTemplateAppender::Problem::None;
    const auto appended =
        XlsTemplateAppender::append(file->entry(stream).data, sheetName(), rows, columns, &problem, &why);
    if (!appended)
        return result(
            problem == XlsTemplateAppender::Problem::TooManyRows ? Status::Failed : Status::CannotOpen, why);
    // Only the parsed copy changes; the template file was opened read-only.
    file->setStream(CompoundFile::root, streamName, outOfMiniStream(*appended));
    return save(path, file->serialize());
}
