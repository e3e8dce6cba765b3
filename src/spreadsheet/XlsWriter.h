#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/**
 * Writes report grids as Excel 97-2003 workbooks. A file is replaced whole or not at all: the
 * workbook is written beside it and renamed into place (FileReplacement).
 */
class XlsWriter
{
public:
    enum class Status {
        Written,
        CannotOpen, // the template is not a usable workbook, or the target cannot be written
        Failed,     // anything else: the grid does not fit a sheet, the disk is full, ...
    };
    struct Result {
        Status status = Status::Written;
        QString detail; // why, in the words of the failing part
        int error = 0;  // when the target itself could not be written, the system's error (the detail names the file)
        bool ok() const { return status == Status::Written; }
    };

    /** The sheet the report goes to, in a new workbook and in the template. */
    static QString sheetName() { return QStringLiteral("REPORT"); }

    /** A new workbook at \a path: sheet REPORT with the names F0 ... F(c-1), then \a rows as texts. */
    static Result writeNew(const QString& path, const QList<QStringList>& rows, int columns);

    /**
     * A copy of the workbook \a templatePath at \a path with \a rows appended below the last used
     * row of its sheet REPORT, in its first \a columns columns. The template itself is not changed.
     */
    static Result writeFromTemplate(const QString& templatePath, const QString& path,
                                    const QList<QStringList>& rows, int columns);
};
