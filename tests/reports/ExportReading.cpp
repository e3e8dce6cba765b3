/*
 * Reads exported reports back so tests can compare them with expected rows. parseCsv walks CSV
 * text one character at a time, tracking whether it is inside quotes. sheetTexts turns a
 * readWorkbook sheet into rows of cell texts and records a test failure for any unexpected cell
 * type.
 */
#include "ExportReading.h"

#include <QJsonArray>
#include <gtest/gtest.h>

QList<QStringList> parseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote, and its second
            // character is skipped.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

QList<QStringList> sheetTexts(const QJsonObject& sheet)
{
    QList<QStringList> rows;
    for (const QJsonValue& r : sheet.value("rows").toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : r.toArray()) {
            // Each cell is an array whose first element is its type and whose second is its text;
            // EXPECT_TRUE records a failure but lets reading go on.
            const int type = cell.toArray().at(0).toInt();
            EXPECT_TRUE(type == 0 || type == 1 || type == 6) << "cell type " << type; // empty, text, blank
            cells << cell.toArray().at(1).toString();
        }
        rows << cells;
    }
    return rows;
}
