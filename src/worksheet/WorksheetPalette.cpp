#include "worksheet/WorksheetPalette.h"

QList<WorksheetPalette::Pair> WorksheetPalette::pairs()
{
    // A short row's colour covers every cell of the row, the ordered and price columns' too, and
    // a saved quantity may stand on any of them once a row is coloured.
    QList<Pair> shown;
    for (const QColor& back : {Base, Ordered, Price, Short, ShortAfter, Conflict})
        for (const QColor& fore : {Text, Saved})
            shown.append({fore, back});
    shown.append({SelectionText, Selection});
    return shown;
}

QList<WorksheetPalette::Swatch> WorksheetPalette::legend()
{
    return {
        {Ordered, false, QStringLiteral("訂貨量")},
        {Price, false, QStringLiteral("單價")},
        {Saved, true, QStringLiteral("已存檔的配送量")},
        {Short, false, QStringLiteral("庫存低於安全庫存")},
        {ShortAfter, false, QStringLiteral("配送後低於安全庫存")},
        {Conflict, false, QStringLiteral("與其他人的存檔衝突")},
        {Selection, false, QStringLiteral("選取的格")},
    };
}
