/*
 * Builds a sample string whose width, measured in the view's font, matches a worksheet column's
 * widest content, so no cell is formatted or measured. Text columns give their heaviest text;
 * number columns give a run of zeros sized from the largest magnitude, the most decimals and any
 * sign.
 */
#include "mainwin/WorksheetWidthSample.h"

#include "worksheet/WorksheetModel.h"

#include <algorithm>
#include <cmath>

QString WorksheetWidthSample::of(const WorksheetModel& sheet, int col)
{
    if (col < 0 || col >= sheet.cols())
        return QString();
    QString widest;
    if (!sheet.isNumberCol(col)) {
        // Characters of the wide scripts take about two digits' room.
        auto weight = [](const QString& s) {
            int w = 0;
            for (const QChar c : s)
                w += c.unicode() >= 0x1100 ? 2 : 1;
            return w;
        };
        int best = -1;
        for (int r = 1; r <= sheet.lastRow(); ++r) {
            const QString t = sheet.text(r, col);
            // The test is strictly greater, so among equal weights the first row wins; rows run
            // from 1 to lastRow inclusive.
            if (weight(t) > best) {
                best = weight(t);
                widest = t;
            }
        }
        return widest;
    }
    // Numbers: as many digits as the largest needs, the decimals the values use, a sign if any.
    double largest = 0;
    int decimals = 0;
    bool negative = false;
    int typedWidth = 0;
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        const WorksheetModel::Content c = sheet.content(r, col);
        if (c.kind == WorksheetCells::Typed || c.kind == WorksheetCells::Text) {
            typedWidth = std::max(typedWidth, int(c.typed.size()));
            continue;
        }
        if (c.kind != WorksheetCells::Number)
            continue;
        largest = std::max(largest, std::fabs(c.value));
        negative = negative || c.value < 0;
        double scaled = std::fabs(c.value);
        int d = 0;
        // Counts decimals by scaling until the value is whole within a relative tolerance, at most
        // 6: 12.25 → 122.5 → 1225 gives 2.
        while (d < 6 && std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled)) {
            scaled *= 10;
            ++d;
        }
        decimals = std::max(decimals, d);
    }
    // Example: largest 1234.5 gives floor(3.09)+1 = 4 digits, and with 1 decimal the sample is
    // "0000.0"; values below 1, or no numbers at all, give one digit.
    const int digits = largest >= 1 ? int(std::floor(std::log10(largest))) + 1 : 1;
    widest = (negative ? QStringLiteral("-") : QString()) + QString(std::min(digits, 16), QLatin1Char('0'));
    if (decimals > 0)
        widest += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    if (typedWidth > widest.size())
        widest = QString(typedWidth, QLatin1Char('0'));
    return widest;
}
