#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

/**
 * A new Excel 97-2003 workbook stream with one worksheet: a row of column names F0 ... F(c-1)
 * followed by the grid rows, every cell a text.
 */
class XlsWorkbook
{
public:
    /** The "Workbook" stream for sheet \a sheetName holding \a rows in \a columns columns. */
    static QByteArray reportStream(const QString& sheetName, const QList<QStringList>& rows, int columns);
};
