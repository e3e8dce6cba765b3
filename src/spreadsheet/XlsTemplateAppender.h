#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

/**
 * Appends grid rows to one worksheet of an existing Excel 97-2003 workbook stream, below its last
 * used row, as texts in its first columns. Everything else in the stream keeps its bytes except
 * what must follow the move: the sheet offsets, the shared string table (new strings appended, its
 * optional lookup index dropped), the sheet's size, and the row indexes (dropped in the changed
 * sheet, shifted in the others).
 */
class XlsTemplateAppender
{
public:
    enum class Problem { None, Unreadable, NoSuchSheet, TooManyRows };

    /**
     * The new stream, or nothing with \a problem and a reason in \a error. Sheet names compare
     * ignoring case.
     */
    static std::optional<QByteArray> append(const QByteArray& stream, const QString& sheetName,
                                            const QList<QStringList>& rows, int columns, Problem* problem,
                                            QString* error);

    /**
     * The most bytes a template file may have. A template is a few sheets of headings, tens of
     * kilobytes; it is read whole, so a file far past that is no template.
     */
    static constexpr qint64 TemplateFileLimit = 16 * 1024 * 1024;

    /**
     * Whether the bytes \a file of a template file take rows on its sheet \a sheetName: an Excel
     * 97-2003 compound file whose workbook stream append() reads through; false with the reason
     * in \a error. A template that is empty, cut short, of another kind or without that sheet is
     * told apart before anything is written.
     */
    static bool checkTemplate(const QByteArray& file, const QString& sheetName, QString* error);
};
