/*
 * Moves worksheet cells to and from clipboard text. copyText() writes the chosen rows and columns
 * as tab-separated lines. paste() runs parse(), place() and check() in turn and hands the accepted
 * edits to applyEdits() only when no cell is refused, so a paste goes in whole or not at all.
 * normalized() first turns full-width forms into ASCII and removes thousands grouping from pasted
 * texts, and guessRefusal() explains forms that look like numbers but are refused.
 */
#include "worksheet/WorksheetClipboard.h"

#include "app/NumberText.h"
#include "spreadsheet/DelimitedText.h"
#include "worksheet/WorksheetEditRules.h"

#include <QRegularExpression>

#include <algorithm>

namespace
{

const QRegularExpression& groupedNumber()
{
    // Matches a whole number grouped by threes with commas, with an optional sign and fraction:
    // "1,234.5" and "-12,345,678" match, while "12,34" and "1234" do not.
    static const QRegularExpression form(QStringLiteral(R"(^[+-]?\d{1,3}(,\d{3})+(\.\d*)?$)"));
    return form;
}

QString quoted(const QString& cell)
{
    // Only a cell holding a tab, a line break or a quote is quoted, with its quotes doubled: a"b
    // becomes "a""b".
    if (!cell.contains(QLatin1Char('\t')) && !cell.contains(QLatin1Char('\n')) &&
        !cell.contains(QLatin1Char('\r')) && !cell.contains(QLatin1Char('"')))
        return cell;
    QString out = cell;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// A cell that cannot be edited accepts pasted text that matches it as shown, matches it trimmed,
// or gives the same number, so a copied block pasted back over its own read-only columns is not
// refused.
bool sameValue(const WorksheetModel& sheet, int row, int col, const QString& text)
{
    const QString current = sheet.text(row, col);
    if (text == current || text == current.trimmed())
        return true;
    return sheet.isNumberCol(col) && IsNumber(text) && !sheet.isEmpty(row, col) && IsNumber(current) &&
           NumVal(text) == sheet.number(row, col);
}

} // namespace

QString WorksheetClipboard::copyText(const WorksheetModel& sheet, const QList<int>& rows,
                                     const QList<int>& cols)
{
    QString out;
    for (int row : rows) {
        for (qsizetype i = 0; i < cols.size(); ++i) {
            if (i)
                out += QLatin1Char('\t');
            out += quoted(sheet.text(row, cols.at(i)));
        }
        // Every row ends with a line break, the last one included.
        out += QLatin1Char('\n');
    }
    return out;
}

QList<QStringList> WorksheetClipboard::parse(const QString& text, QString* problem)
{
    // The spreadsheet programs put a block of several columns on the clipboard with tabs.
    if (text.contains(QLatin1Char('\t')))
        return DelimitedText::split(text, QLatin1Char('\t'));
    // Without a tab the block is one column. A comma outside quotes would make a line a cell
    // holding a comma or several cells, and which one the clerk meant only the clerk knows.
    const QList<QStringList> lines = DelimitedText::split(text, QLatin1Char(','));
    for (const QStringList& line : lines) {
        // A single line with two or more fields refuses the whole paste, and an empty list is
        // returned even when the other lines would be fine.
        if (line.size() < 2)
            continue;
        if (problem)
            *problem =
                QStringLiteral("「%1」可以是一格, 也可以是以逗號分開的 %2 格, 未貼上任何資料。"
                               "請從試算表複製 (各格以 Tab 分開), 或把有千分位的數字放在引號內 (\"1,234\")")
                    .arg(line.join(QLatin1Char(',')).trimmed())
                    .arg(line.size());
        return {};
    }
    return lines;
}

QString WorksheetClipboard::guessRefusal(const QString& cell)
{
    // The checks run on the normalized text, so full-width digits and spaces match as ASCII, and a
    // correctly grouped number has already lost its commas.
    const QString text = normalized(cell);
    static const QRegularExpression spacedDigits(QStringLiteral(R"(\d\s+\d)"));
    static const QRegularExpression bracketed(QStringLiteral(R"(^\(\s*[\d.,]+\s*\)$)"));
    static const QRegularExpression minusAfter(QStringLiteral(R"(^[\d.,]+\s*-$)"));
    // The accounting forms of a negative number, which the clerk may or may not have meant as one.
    if (bracketed.match(text).hasMatch())
        return QStringLiteral("括號中的數字不當作負數, 負數請寫成 -%1")
            .arg(text.mid(1, text.size() - 2).trimmed());
    // "120-" is refused here with the suggestion -120; a bracketed "(120)" above gets the same
    // suggestion.
    if (minusAfter.match(text).hasMatch())
        return QStringLiteral("負號要寫在數字前面 (-%1)").arg(text.chopped(1).trimmed());
    // A comma left over did not group by three.
    if (text.contains(QLatin1Char(',')))
        return QStringLiteral("逗號不在千分位上, 分不出是一個數字還是幾個");
    // "1 200" is refused here. An empty result means no guess, and the caller then falls back to
    // the edit rules.
    if (spacedDigits.match(text).hasMatch())
        return QStringLiteral("數字中間有空白, 分不出是一個數字還是幾個");
    return QString();
}

QString WorksheetClipboard::normalized(const QString& cell)
{
    QString out;
    out.reserve(cell.size());
    for (const QChar c : cell) {
        const char16_t u = c.unicode();
        // Full-width ASCII forms map by offset: U+FF11, the full-width 1, gives 0xFF11 - 0xFF01 +
        // 0x21 = 0x31, the ASCII '1'.
        if (u >= 0xFF01 && u <= 0xFF5E) // full-width forms of ASCII
            out += QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x3000) // ideographic space
            out += QLatin1Char(' ');
        else if (u == 0x2212) // minus sign
            out += QLatin1Char('-');
        else
            out += c;
    }
    // Trimming comes after the mapping, so ideographic spaces at either end are removed too.
    out = out.trimmed();
    // Commas are removed only when the whole text is a grouped number: "1,234" becomes "1234",
    // while "12,34" keeps its comma for guessRefusal() to name.
    if (groupedNumber().match(out).hasMatch())
        out.remove(QLatin1Char(','));
    return out;
}

QList<WorksheetModel::CellText> WorksheetClipboard::place(const QList<QStringList>& block,
                                                          const QList<int>& rows, int firstCol,
                                                          int columnCount, QString* problem)
{
    // The block's width is its longest line; shorter lines place only the cells they have.
    qsizetype width = 0;
    for (const QStringList& line : block)
        width = std::max(width, line.size());
    // Line i of the block goes to rows.at(i), so the rows need not be consecutive, but there must
    // be one for each line.
    if (block.size() > rows.size()) {
        if (problem)
            *problem =
                QStringLiteral("貼上的資料有 %1 列, 游標以下只有 %2 列").arg(block.size()).arg(rows.size());
        return {};
    }
    // Columns run on from firstCol: three columns pasted at column 7 of a nine-column sheet need 7
    // + 3 = 10 > 9, so the paste is refused and the message says 2 columns remain.
    if (firstCol < 0 || firstCol + width > columnCount) {
        if (problem)
            *problem = QStringLiteral("貼上的資料有 %1 欄, 游標以右只有 %2 欄")
                           .arg(width)
                           .arg(std::max(0, columnCount - firstCol));
        return {};
    }
    QList<WorksheetModel::CellText> targets;
    for (qsizetype i = 0; i < block.size(); ++i)
        for (qsizetype j = 0; j < block.at(i).size(); ++j)
            targets.append({rows.at(i), firstCol + int(j), block.at(i).at(j)});
    return targets;
}

WorksheetClipboard::Check WorksheetClipboard::check(const WorksheetModel& sheet,
                                                    const QList<WorksheetModel::CellText>& targets)
{
    Check result;
    for (const WorksheetModel::CellText& target : targets) {
        const QString text = normalized(target.text);
        const QString name = sheet.cellName(target.row, target.col);
        const QString pasted = QStringLiteral(" (貼上「%1」)").arg(target.text);
        // A cell outside the delivery columns is refused only when the paste would change it.
        if (!sheet.isEditable(target.col)) {
            if (!sameValue(sheet, target.row, target.col, text))
                result.refusals << name + QStringLiteral(": 只有配送欄可以輸入") + pasted;
            continue;
        }
        // An empty cell pasted over an empty cell changes nothing; over a quantity it would empty
        // a cell, which the editing rule does not allow.
        if (text.isEmpty() && sheet.isEmpty(target.row, target.col))
            continue;
        // guessRefusal() gets the raw text and normalizes it itself; the edit rule gets the
        // normalized text, which is also what an accepted edit writes.
        QString refusal = guessRefusal(target.text);
        if (refusal.isEmpty())
            refusal = WorksheetEditRules::refusal(target.col, text);
        if (!refusal.isEmpty()) {
            result.refusals << name + QStringLiteral(": ") + refusal + pasted;
            continue;
        }
        // A cell that already shows the text is left out of the edits.
        if (sheet.text(target.row, target.col) != text)
            result.edits.append({target.row, target.col, text});
    }
    return result;
}

WorksheetClipboard::Pasted WorksheetClipboard::paste(WorksheetModel& sheet, const QString& text,
                                                     const QList<int>& rows, int firstCol)
{
    Pasted pasted;
    const QList<QStringList> block = parse(text, &pasted.problem);
    if (block.isEmpty()) {
        // parse() leaves the problem empty when the clipboard held nothing to paste, so the
        // general message is given.
        if (pasted.problem.isEmpty())
            pasted.problem = QStringLiteral("剪貼簿沒有可貼上的資料");
        return pasted;
    }
    const QList<WorksheetModel::CellText> targets =
        place(block, rows, firstCol, sheet.cols(), &pasted.problem);
    if (targets.isEmpty()) {
        if (pasted.problem.isEmpty())
            pasted.problem = QStringLiteral("剪貼簿沒有可貼上的資料");
        return pasted;
    }
    // When not one target lies in an editable column, the whole paste is refused before any cell
    // is checked.
    if (std::none_of(targets.begin(), targets.end(),
                     [&sheet](const WorksheetModel::CellText& t) { return sheet.isEditable(t.col); })) {
        pasted.problem = QStringLiteral(
            "只有配送欄可以輸入, 貼上的位置沒有配送欄: 未貼上任何資料, 請把游標移到配送欄再貼上");
        return pasted;
    }
    const Check checked = check(sheet, targets);
    if (!checked.refusals.isEmpty()) {
        // The whole list would not fit on a screen: the first cells say what is wrong.
        constexpr qsizetype shown = 15;
        QStringList lines = checked.refusals.mid(0, shown);
        if (checked.refusals.size() > shown)
            lines << QStringLiteral("... 共 %1 格").arg(checked.refusals.size());
        pasted.problem =
            QStringLiteral("下列 %1 格不能貼上, 未貼上任何資料:\n").arg(checked.refusals.size()) +
            lines.join(QLatin1Char('\n'));
        return pasted;
    }
    // Reached only when no cell was refused; cells counts the entries applyEdits() returns for the
    // accepted edits.
    pasted.cells = static_cast<int>(sheet.applyEdits(checked.edits).size());
    return pasted;
}
