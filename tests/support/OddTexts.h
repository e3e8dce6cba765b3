#pragma once

#include <QList>
#include <QString>

/**
 * Free texts as names, units and remarks arrive from the database: the table separators of the
 * print canvas and the report line, quotes, line breaks, a name as long as its column holds, and
 * characters that Big5 lacks. Documents and exports must carry each as one whole cell.
 */
struct OddText {
    const char* what;
    QString text;
};

QList<OddText> oddTexts();

/** A name of \a length Chinese characters (a real material's words, repeated). */
QString longName(int length);
