#include "spreadsheet/XlsxWriter.h"

#include "platform/FileReplace.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <optional>
#include <xlsxwriter.h>

namespace
{

// Excel measures columns in widths of a digit of its default font; a Chinese character in the
// font it falls back to takes a little over two, and a cell keeps a margin on either side.
constexpr double NarrowCharWidth = 1.1;
constexpr double CellMargin = 2;
constexpr double MostWidth = 100;

XlsWriter::Result result(XlsWriter::Status status, const QString& detail)
{
    return XlsWriter::Result{status, detail};
}

bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

QString shownText(const QVariant& cell)
{
    if (cell.typeId() == QMetaType::Double)
        return QString::number(cell.toDouble(), 'g', 11);
    return cell.toString();
}

bool isEmpty(const QVariant& cell)
{
    return cell.isNull() || (cell.typeId() == QMetaType::QString && cell.toString().isEmpty());
}

QString badCell(const XlsxWriter::Sheet& sheet)
{
    if (sheet.rows.size() > LXW_ROW_MAX)
        return QStringLiteral("%1 rows do not fit in a sheet").arg(sheet.rows.size());
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        const QVariantList& row = sheet.rows.at(r);
        if (row.size() > LXW_COL_MAX)
            return QStringLiteral("row %1 has %2 cells, more than a sheet has columns").arg(r + 1).arg(row.size());
        for (qsizetype c = 0; c < row.size(); ++c) {
            const QVariant& cell = row.at(c);
            if (cell.typeId() == QMetaType::Double && !std::isfinite(cell.toDouble()))
                return QStringLiteral("row %1, column %2 is not a finite number").arg(r + 1).arg(c + 1);
            if (cell.typeId() == QMetaType::QString && cell.toString().size() > XlsxWriter::MaxText)
                return QStringLiteral("row %1, column %2 holds more than %3 characters")
                    .arg(r + 1)
                    .arg(c + 1)
                    .arg(XlsxWriter::MaxText);
        }
    }
    return QString();
}

/** Builds the workbook at \a path (a scratch file); "" when done, else libxlsxwriter's reason. */
QString build(const QString& path, const XlsxWriter::Sheet& sheet)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return QStringLiteral("the workbook could not be started");
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.toUtf8().constData());
    // Plain, bold, and either of them wrapped: a text with line breaks shows them, on a row made
    // as high as they need (readers do not all fit the height themselves).
    lxw_format* formats[2][2] = {{nullptr, workbook_add_format(book)},
                                 {workbook_add_format(book), workbook_add_format(book)}};
    if (!ws || !formats[0][1] || !formats[1][0] || !formats[1][1]) {
        workbook_close(book);
        return QStringLiteral("a sheet named \"%1\" cannot be added").arg(sheet.name);
    }
    format_set_text_wrap(formats[0][1]);
    format_set_bold(formats[1][0]);
    format_set_bold(formats[1][1]);
    format_set_text_wrap(formats[1][1]);
    lxw_error error = LXW_NO_ERROR;
    for (qsizetype r = 0; r < sheet.rows.size() && error == LXW_NO_ERROR; ++r) {
        const bool bold = sheet.boldRows.contains(static_cast<int>(r));
        const QVariantList& row = sheet.rows.at(r);
        qsizetype lines = 1;
        for (const QVariant& cell : row)
            if (cell.typeId() == QMetaType::QString)
                lines = qMax(lines, cell.toString().count(QLatin1Char('\n')) + 1);
        if (lines > 1)
            error = worksheet_set_row(ws, static_cast<lxw_row_t>(r), LXW_DEF_ROW_HEIGHT * lines, nullptr);
        for (qsizetype c = 0; c < row.size() && error == LXW_NO_ERROR; ++c) {
            const QVariant& cell = row.at(c);
            const auto at = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(c);
            if (cell.typeId() == QMetaType::Double) {
                error = worksheet_write_number(ws, at, col, cell.toDouble(), formats[bold][0]);
            } else if (!isEmpty(cell)) {
                const QString text = cell.toString();
                error = worksheet_write_string(ws, at, col, text.toUtf8().constData(),
                                               formats[bold][text.contains(QLatin1Char('\n'))]);
            }
        }
    }
    const QList<double> widths = XlsxWriter::columnWidths(sheet);
    for (qsizetype c = 0; c < widths.size() && error == LXW_NO_ERROR; ++c)
        if (widths.at(c) > 0)
            error = worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths.at(c),
                                         nullptr);
    if (sheet.frozenRows > 0)
        worksheet_freeze_panes(ws, static_cast<lxw_row_t>(sheet.frozenRows), 0);
    // Closing also frees the workbook, so it runs after a failure too; what it wrote is discarded.
    const lxw_error closed = workbook_close(book);
    if (error == LXW_NO_ERROR)
        error = closed;
    return error == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(error));
}

} // namespace

XlsWriter::Result XlsxWriter::write(const QString& path, const Sheet& sheet)
{
    const QString bad = badCell(sheet);
    if (!bad.isEmpty())
        return result(Status::Failed, bad);
    // A target that cannot be written is told before the work, as the other workbooks tell it.
    std::optional<FileReplacement> file;
    try {
        file.emplace(path);
    } catch (const FileWriteFailure& failure) {
        return Result{Status::CannotOpen, failure.message(), failure.error()};
    }
    // The library writes the file itself; it writes into a scratch folder and the bytes reach the
    // target through the replacement, so a failure leaves the target as it was.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return result(Status::Failed, scratch.errorString());
    const QString built = scratch.filePath(QStringLiteral("book.xlsx"));
    const QString why = build(built, sheet);
    if (!why.isEmpty())
        return result(Status::Failed, why);
    QFile in(built);
    if (!in.open(QIODevice::ReadOnly))
        return result(Status::Failed, in.errorString());
    try {
        file->write(in.readAll());
        file->commit();
    } catch (const FileWriteFailure& failure) {
        return Result{Status::Failed, failure.message(), failure.error()};
    }
    return {};
}

QList<double> XlsxWriter::columnWidths(const Sheet& sheet)
{
    QList<int> units;
    for (const QVariantList& row : sheet.rows) {
        qsizetype last = row.size() - 1;
        while (last >= 0 && isEmpty(row.at(last)))
            --last;
        for (qsizetype c = 0; c <= last; ++c) {
            const QVariant& cell = row.at(c);
            if (isEmpty(cell) || (c == last && cell.typeId() != QMetaType::Double))
                continue;
            if (units.size() <= c)
                units.resize(c + 1, 0);
            units[c] = qMax(units[c], textWidth(shownText(cell)));
        }
    }
    QList<double> widths;
    widths.reserve(units.size());
    for (int u : units)
        widths << (u == 0 ? 0.0 : qMin(MostWidth, u * NarrowCharWidth + CellMargin));
    return widths;
}

int XlsxWriter::textWidth(const QString& text)
{
    int widest = 0;
    int width = 0;
    for (char32_t c : text.toUcs4()) {
        if (c == U'\n') {
            widest = qMax(widest, width);
            width = 0;
            continue;
        }
        width += isWide(c) ? 2 : 1;
    }
    return qMax(widest, width);
}
