/*
 * Draws the pieces delivery notes share on a PrintCanvas by setting canvas state and placing text
 * or table rows. Several pieces change alignment, font, border or position and leave them changed,
 * so each piece relies on the settings the earlier ones left behind. typesFitting measures the
 * type heading against its column and shortens it from the end, and noteHeading puts the result in
 * the last heading cell. Item rows either start a table under titles or continue the one above.
 */
#include "deliverynotes/NoteParts.h"

#include "app/NumberText.h"
#include "deliverynotes/NoteQuery.h"
#include "print/PrintCanvas.h"

void startNote(PrintCanvas& vsp, int lineSpacing, CellOverflow overflow)
{
    vsp.setTableBorder(TableBorder::All);
    vsp.setLineSpacing(lineSpacing);
    vsp.setTextAlign(PrintAlign::Center);
    vsp.setTableSeparators(QStringLiteral("|;"));
    vsp.setCellOverflow(overflow);
}

void placeTitle(PrintCanvas& vsp, const QString& text, double size)
{
    vsp.setTextAlign(PrintAlign::Center);
    vsp.setFontSize(size);
    vsp.setFontBold(true);
    vsp.PlaceText(text);
}

QString pageOf(int page, int pages)
{
    return QString::number(page) + QLatin1Char('/') + QString::number(pages);
}

void placePageNumber(PrintCanvas& vsp, int page, int pages, const QString& trailing)
{
    vsp.setTextAlign(PrintAlign::Right);
    vsp.setFontSize(10);
    vsp.setFontBold(false);
    vsp.PlaceText(QStringLiteral("頁次:") + pageOf(page, pages) + trailing);
}

// The split works on the heading with quotes removed, and blank entries are dropped before
// counting.
QString typesFitting(PrintCanvas& vsp, const QString& matTypes, const TableFormat& format, int column)
{
    const QString whole = NoteQuery::typeHeading(matTypes);
    if (vsp.fitsColumn(whole, format, column))
        return whole;
    QStringList types;
    for (const QString& type : whole.split(QLatin1Char(',')))
        if (!type.trimmed().isEmpty())
            types << type.trimmed();
    const QString count = QStringLiteral("… (共%1類)").arg(types.size());
    // With eight types of which four fit, seven, six and five are tried first, and four returns
    // "A,B,C,D," plus the count. If not even one type fits, only the count is returned.
    for (qsizetype shown = types.size() - 1; shown > 0; --shown) {
        const QString text = types.first(shown).join(QLatin1Char(',')) + QLatin1Char(',') + count;
        if (vsp.fitsColumn(text, format, column))
            return text;
    }
    return count;
}

QStringList noteHeading(PrintCanvas& vsp, const QString& format, const QString& dateLabel,
                        const QString& date, const QString& store, const QString& matTypes)
{
    QStringList cells{
        dateLabel, date, QString(), QStringLiteral("店別:"), store, QString(), QStringLiteral("類別:")};
    // The types cell follows the seven cells before it, so its column index is 7.
    cells << typesFitting(vsp, matTypes, TableFormat::parse(format), static_cast<int>(cells.size()));
    return cells;
}

void printHeading(PrintCanvas& vsp, const QString& format, const TableRows& rows)
{
    // The border is turned off and not restored; the next table that needs rules must set it
    // again.
    vsp.setTableBorder(TableBorder::None);
    vsp.PrintTable(TableFormat::parse(format), {}, rows);
}

void appendRows(PrintCanvas& vsp, const TableFormat& format, const TableRows& rows)
{
    vsp.PrintTable(format, {}, rows, QColor(), QColor(), true);
}

void appendRows(PrintCanvas& vsp, const QString& format, const QString& rows)
{
    vsp.PrintTable(format, QString(), rows, QColor(), QColor(), true);
}

void printItemRow(PrintCanvas& vsp, const TableFormat& format, const TableRows& titles, const TableRows& row,
                  bool first)
{
    // The first row prints the titles and begins a new table; later rows continue it.
    if (first)
        vsp.PrintTable(format, titles, row);
    else
        appendRows(vsp, format, row);
}

void appendTotalRow(PrintCanvas& vsp, const TableFormat& format, double total)
{
    // Eight cells to match the eight item columns: the label goes in the sixth and the total,
    // formatted by NumText, in the seventh.
    appendRows(vsp, format,
               {{QString(), QString(), QString(), QString(), QString(), QStringLiteral("合 計"),
                 NumText(total), QString()}});
}

void placeSignature(PrintCanvas& vsp, const QString& signature, const QString& foot)
{
    // Moves 300 down from the current position before placing anything. The foot, when given, is
    // placed left-aligned with three trailing spaces, then the signature right-aligned.
    vsp.setCurrentY(vsp.currentY() + 300);
    if (!foot.isEmpty()) {
        vsp.setTextAlign(PrintAlign::Left);
        vsp.PlaceText(foot + QStringLiteral("   "));
    }
    vsp.setTextAlign(PrintAlign::Right);
    vsp.PlaceText(signature);
}
