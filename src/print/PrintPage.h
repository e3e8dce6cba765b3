#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

// The value types of a laid-out print document. Every position and size is in twips (1/1440 inch)
// measured from the top-left corner of the page; font sizes are in points.

/** Horizontal placement of text, tables and table cells. */
enum class PrintAlign { Left, Center, Right };

/** How the rows of a table are ruled. */
enum class TableBorder {
    All,      ///< every cell framed
    None,     ///< no lines
    Bottom,   ///< one horizontal line under each row
    TopBottom ///< a horizontal line above and one under each row
};

/** What a table cell does with text wider than its column. */
enum class CellOverflow {
    Wrap, ///< broken into lines: the row grows
    Cut   ///< one line, set smaller down to a floor and cut at the cell's edge: rows keep their height
};

struct PrintFont {
    QString name;
    double size = 10; ///< points
    bool bold = false;
    bool operator==(const PrintFont&) const = default;
};

/** One line of text: \a rect is the line box (its width the text's advance), text drawn at its top. */
struct PrintText {
    QString text;
    QRectF rect;
    PrintFont font;
    PrintAlign align = PrintAlign::Left;
    bool overlay = false; ///< drawn over the page's content (page decoration)
};

struct PrintCell {
    QString text;      ///< the cell text as given
    QStringList lines; ///< the text as it is printed in the column: wrapped, or on one line cut to fit
    double fontSize = 0; ///< points the text was set smaller to; 0: the row's font size
    double padX = 0;     ///< inner space left and right
    QRectF rect;       ///< the cell, rules included
    PrintAlign align = PrintAlign::Left;
};

/** One printed row of a table, with its cells, fill and rules. */
struct PrintRow {
    int table = 0;       ///< tables are numbered from 1 in the order they were started
    bool header = false; ///< a header row (also when repeated on a continuation page)
    QRectF rect;
    std::vector<PrintCell> cells;
    PrintFont font;
    QColor shade; ///< invalid: no fill
    TableBorder border = TableBorder::All;
    bool overlay = false;
    double lineHeight = 0; ///< height of one wrapped text line in a cell
    double padY = 0;       ///< inner space of a cell, top and bottom
};

struct PrintPicture {
    QImage image;
    QRectF rect;
    bool overlay = false;
};

struct PrintPage {
    double width = 0;
    double height = 0;
    std::vector<PrintText> texts;
    std::vector<PrintRow> rows;
    std::vector<PrintPicture> pictures;
};
