/*
 * Prints the Letter note: every material of the chosen types in two page columns of 37 rows, each
 * showing the store's delivered quantity looked up through LetterQuantities. The material list is
 * read into memory first, its names are handed to readAhead, and then each row asks for its
 * quantity by name. Each page head resets the page to one column, draws the heading, and switches
 * to two columns. The lookup mode follows how the database compares order material names, unless
 * the caller gives one.
 */
#include "deliverynotes/PrintSOrderLetter.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "db/DatabaseBehaviour.h"
#include "db/Params.h"
#include "deliverynotes/NoteParts.h"
#include "deliverynotes/NoteQuery.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "print/PrintCanvas.h"

#include <vector>

namespace
{
// Two columns of 37 give 74 rows a page.
constexpr int RowsPerColumn = 37;
constexpr int RowsPerPage = 2 * RowsPerColumn;
// Where the columns' first rows start below the page head.
constexpr double RightColumnTop = 1376;
// The margin restored after the footer has been placed.
constexpr double BottomMargin = 600;
const QString ItemFormat = QStringLiteral("^500|<2400|<600|>600|<1000;");
const QString ItemTitles = QStringLiteral("項|品名|單位|數量|備註;");
// The short labels give their room to the type list.
const QString HeadingFormat = QStringLiteral(">1200|<1450|>800|<1450|>800|<1450|>800|<2650;");
// The zero-based index of the type-list cell, the last of the eight in HeadingFormat.
constexpr int TypesColumn = 7;

void printPageHead(PrintCanvas& vsp, const Selection& selection, const QString& date, const QString& matTypes,
                   const QString& store, int page, int pages)
{
    if (page > 1)
        vsp.BreakPage();
    // The head spans the full width; two columns return at its end.
    vsp.setPageColumns(1);
    vsp.setCurrentY(0);
    placePageNumber(vsp, page, pages, QStringLiteral("     "));
    placeTitle(vsp, QStringLiteral("配  送  單 \n"), 12);
    vsp.setFontSize(11);
    vsp.setFontBold(true);
    const QString types = typesFitting(vsp, matTypes, TableFormat::parse(HeadingFormat), TypesColumn);
    printHeading(vsp, HeadingFormat,
                 {{QStringLiteral("配送日期:"), date, QStringLiteral("店別:"), store, QStringLiteral("班別:"),
                   selection.shiftName, QStringLiteral("類別:"), types}});
    // Both columns start level: the right one is placed at RightColumnTop, so the left one
    // starts there too when the head ends above it.
    if (vsp.currentY() < RightColumnTop)
        vsp.setCurrentY(RightColumnTop);
    vsp.setPageColumns(2);
}
} // namespace

void PrintSOrderLetter(PrintCanvas& vsp, const Selection& selection, const QString& date,
                       const QString& matTypes, const QString& store)
{
    // If the comparison rule cannot be read, the failure is logged and nothing is printed.
    TextComparison::Rule orderNames;
    try {
        orderNames = DatabaseBehaviour::of(DBConn()).texts().rule(TextComparison::Column::OrderMaterialName);
    } catch (...) {
        ErrLog(QStringLiteral("PrintSOrderLetter"));
        return;
    }
    PrintSOrderLetter(vsp, selection, date, matTypes, store, LetterQuantities::modeFor(orderNames),
                      orderNames);
}

void PrintSOrderLetter(PrintCanvas& vsp, const Selection& selection, const QString& date,
                       const QString& matTypes, const QString& store, LetterQuantities::Mode mode,
                       const TextComparison::Rule& orderNames)
{
    try {
        QString footer;
        // A missing parameter leaves the footer empty, and then no footer is placed.
        getParamValue(QStringLiteral("RPTFooter703L"), footer);

        // Each column holds 37 rows of one line: a name too long for its cell is set smaller and
        // cut rather than wrapped, so that the columns and pages hold.
        startNote(vsp, 105, CellOverflow::Cut);
        const TableFormat items = TableFormat::parse(ItemFormat);
        const TableRows titles = TableFormat::splitRows(ItemTitles, QLatin1Char('|'), QLatin1Char(';'));

        SqlText = NoteQuery::letterCount(selection, matTypes);
        long count = 0;
        {
            auto rs = DBConn().openRecordSet(SqlText);
            if (!rs->eof())
                count = static_cast<long>(NumVal(rs->value(QStringLiteral("CountItem"))));
        }
        // Ceiling division: 75 materials give (75 + 73) / 74 = 2 pages. The count includes
        // materials later skipped for a zero quantity.
        const int pages = static_cast<int>((count + RowsPerPage - 1) / RowsPerPage);

        // The list is read to the end before any quantity is asked: a second query on the
        // connection must not run while this record set is still being read.
        struct Material {
            QString name;
            QString unit;
        };
        std::vector<Material> materials;
        // Whether matname is a fixed-length column type; this is passed on to readAhead with the
        // names.
        bool fixedLengthNames = false;
        SqlText = NoteQuery::letterMaterials(selection, matTypes);
        {
            auto rs = DBConn().openRecordSet(SqlText);
            fixedLengthNames =
                LetterQuantities::fixedLength(rs->fieldType(rs->fieldIndex(QStringLiteral("matname"))));
            for (; !rs->eof(); rs->moveNext())
                materials.push_back({rs->shownText(rs->fieldIndex(QStringLiteral("matname"))),
                                     rs->shownText(rs->fieldIndex(QStringLiteral("matunit")))});
        }

        LetterQuantities quantities(selection, date, store, mode, orderNames);
        QStringList names;
        names.reserve(static_cast<qsizetype>(materials.size()));
        for (const Material& material : materials)
            names << material.name;
        // Every name is handed over at once, before any row is drawn.
        quantities.readAhead(names, fixedLengthNames);
        int item = 0;
        int page = 1;
        bool leftColumn = true;
        int rowInColumn = 1;
        vsp.setTextAlign(PrintAlign::Left);
        for (size_t m = 0; m < materials.size(); ++m) {
            // item counts every material, skipped or not, so the printed numbers have gaps where
            // zero rows are hidden.
            ++item;
            const Material& material = materials[m];
            const double qty = quantities.qty(material.name);
            // With printQty0 a zero row is kept but shows an empty quantity cell.
            if (qty == 0 && !selection.printQty0)
                continue;
            // A new left column opens a page with its head; a right column breaks to the column
            // and starts level at RightColumnTop.
            if (rowInColumn == 1) {
                if (leftColumn) {
                    printPageHead(vsp, selection, date, matTypes, store, page, pages);
                } else {
                    vsp.BreakColumn();
                    vsp.setCurrentY(RightColumnTop);
                }
            }
            // Border and font are set before every row because the page head changes them.
            vsp.setTableBorder(TableBorder::All);
            vsp.setFontSize(11);
            vsp.setFontBold(false);
            printItemRow(vsp, items, titles,
                         {{QString::number(item), material.name, material.unit,
                           qty == 0 ? QString() : NumText(qty), QString()}},
                         rowInColumn == 1);
            ++rowInColumn;
            // A column turns over after 37 rows only when materials remain in the list; each
            // second turn starts a new page.
            if (rowInColumn == RowsPerColumn + 1 && m + 1 < materials.size()) {
                rowInColumn = 1;
                if (leftColumn) {
                    leftColumn = false;
                } else {
                    leftColumn = true;
                    ++page;
                }
            }
        }

        // The footer goes 100 twips below the bottom margin line of the page holding the last row.
        if (!footer.isEmpty()) {
            vsp.setTextAlign(PrintAlign::Left);
            vsp.setFontSize(12);
            vsp.setCurrentX(vsp.marginLeft());
            vsp.setCurrentY(vsp.pageHeight() - vsp.marginBottom() + 100);
            // The footer sits below the bottom margin: lift it while the text is placed.
            vsp.setMarginBottom(0);
            vsp.PlaceText(footer);
            // Restoring the margin keeps later notes in the same document inside it.
            vsp.setMarginBottom(BottomMargin);
        }
    } catch (...) {
        ErrLog(QStringLiteral("PrintSOrderLetter"));
    }
}
