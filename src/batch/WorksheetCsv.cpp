#include "batch/WorksheetCsv.h"

#include "batch/BaseStamp.h"
#include "spreadsheet/CsvWriter.h"
#include "worksheet/QuantityLimits.h"
#include "worksheet/WorksheetEditRules.h"
#include "worksheet/WorksheetModel.h"

namespace
{

// A spreadsheet program may write a number back in another form (12.50 for 12.5): the same
// number is the same value.
bool sameValue(int col, const QString& a, const QString& b, const TextComparison::Rule& names)
{
    if (a == b)
        return true;
    if (col == WorksheetModel::MatNameCol)
        return names.literalKey(a) == names.literalKey(b);
    // Number and unit are never matched in SQL: a spreadsheet's trimming or padding is no edit.
    if (col <= WorksheetModel::UnitCol)
        return a.trimmed() == b.trimmed();
    // Digit for digit: 12.00000000000000001 is a double's 12, but no quantity the table keeps.
    return QuantityLimits::sameNumber(a, b);
}

QString where(int line, int col, const QString& heading)
{
    return QStringLiteral("line %1, column %2 (%3): ").arg(line).arg(col + 1).arg(heading);
}

/** A cell's text as a problem quotes it: a cell of a megabyte is not echoed whole. */
QString quoted(const QString& text)
{
    constexpr qsizetype shown = 200;
    return QLatin1Char('"') + (text.size() > shown ? text.left(shown) + QStringLiteral("…") : text) +
           QLatin1Char('"');
}

/** \a text with control characters written out (\x00, \t, \u2028): a terminal or a mail of
    cron's output shows them, it does not act on them. */
QString visible(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            break;
        default:
            out += c;
            continue;
        }
        if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c.unicode() < 0x100)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out;
}

/**
 * The problems of one file. A file can hold more bad cells than anyone reads (a row of a million
 * cells): the first ones are listed, the rest only counted.
 */
class Problems
{
public:
    static constexpr qsizetype Listed = 20;

    void operator<<(const QString& problem)
    {
        if (m_listed.size() < Listed)
            m_listed << visible(problem);
        ++m_count;
    }
    bool isEmpty() const { return m_count == 0; }
    QStringList lines() const
    {
        QStringList lines = m_listed;
        if (m_count > m_listed.size())
            lines << QStringLiteral("… and %1 more problems").arg(m_count - m_listed.size());
        return lines;
    }

private:
    QStringList m_listed;
    qint64 m_count = 0;
};

/**
 * A line someone else changed since the file was written shows in the worksheet as it is now, so
 * the file's edits of it are told from what the file's builder saw: the cell is untouched when it
 * shows the line as stored then, the order's proposal of a store that had no lines, or nothing (an
 * empty cell is never an edit of a file, whose edits must be numbers). Only an edit overwrites.
 */
void builtAsTheFileSaw(const WorksheetModel& sheet, int row, int store, const WorksheetModel::Origin& then,
                       bool storeHadLines, WorksheetModel::Origin& origin)
{
    const int col = WorksheetModel::sendCol(store);
    const int ordered = WorksheetModel::qtyCol(store);
    const double value = sheet.number(row, col);
    const bool untouched = sheet.isEmpty(row, col) || (then.stored && value == then.storedQty) ||
                           (!then.stored && !storeHadLines && !sheet.isEmpty(row, ordered) &&
                            value == sheet.number(row, ordered));
    origin.builtEmpty = untouched ? sheet.isEmpty(row, col) : true;
    origin.built = untouched ? value : 0;
}

} // namespace

QList<QStringList> WorksheetCsv::rows(const WorksheetModel& sheet)
{
    QList<QStringList> rows;
    for (int r = 0; r <= sheet.lastRow(); ++r) {
        QStringList cells;
        for (int c = 0; c < sheet.cols(); ++c)
            cells << sheet.text(r, c);
        cells << (r == 0 ? BaseStamp::headings(sheet) : BaseStamp::cells(sheet, r));
        rows << cells;
    }
    return rows;
}

bool WorksheetCsv::write(const WorksheetModel& sheet, const QString& path, QString* error)
{
    const QList<QStringList> lines = rows(sheet);
    return CsvWriter::write(path, lines, int(lines.value(0).size()), error);
}

bool WorksheetCsv::apply(WorksheetModel& sheet, const QList<QStringList>& rows, QStringList* problems,
                         const TextComparison::Rule& materialNames)
{
    Problems found;
    const auto report = [&found, problems] {
        if (problems)
            *problems = found.lines();
        return false;
    };
    const int cols = sheet.cols();
    QStringList header;
    for (int c = 0; c < cols; ++c)
        header << sheet.text(0, c);

    QStringList fileHeader = rows.value(0).mid(0, cols);
    const bool stamped = rows.value(0).value(cols).startsWith(BaseStamp::marker());
    if (!stamped) {
        fileHeader = rows.value(0);
        while (fileHeader.size() > cols && fileHeader.last().isEmpty())
            fileHeader.removeLast();
    }
    if (rows.isEmpty() || fileHeader != header) {
        found << QStringLiteral("line 1: the header is not the worksheet's: ") +
                     header.join(QLatin1Char(','));
        return report();
    }
    // Cells past the last column any worksheet file of this sheet has are named here, so that the
    // base is read without them: a row of a million cells is counted once, not listed in full.
    const int widest = cols + sheet.storeCount() + 1;
    QList<QStringList> cut = rows;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (rows.at(r).size() <= widest)
            continue;
        for (qsizetype c = widest; c < rows.at(r).size(); ++c)
            if (!rows.at(r).at(c).isEmpty())
                found << where(int(r) + 1, int(c), QString()) +
                             QStringLiteral("beyond the worksheet's last column");
        cut[r] = rows.at(r).mid(0, widest);
    }
    BaseStamp::Base base;
    QStringList baseProblems;
    const bool baseRead = BaseStamp::read(sheet, cut, &base, &baseProblems);
    for (const QString& problem : baseProblems)
        found << problem;
    if (!baseRead)
        return report();
    if (rows.size() - 1 != sheet.lastRow())
        found << QStringLiteral("the file has %1 material lines, the worksheet %2")
                     .arg(rows.size() - 1)
                     .arg(sheet.lastRow());

    // With a base, a store whose stored lines are still those the file was built from shows what
    // the file's builder saw: a cell emptied there was emptied in the file. Elsewhere an empty
    // cell may be what the builder saw, and stands for no delivery.
    QVector<bool> unchanged(sheet.storeCount() + 1, true);
    const int lines = static_cast<int>(qMin<qsizetype>(rows.size() - 1, sheet.lastRow()));
    if (base.present) {
        for (int r = 1; r <= lines; ++r)
            for (int k = 1; k <= sheet.storeCount(); ++k) {
                const WorksheetModel::Origin now = sheet.origin(r, WorksheetModel::sendCol(k));
                const WorksheetModel::Origin& then = base.origins[r - 1][k - 1];
                if (now.stored != then.stored || (now.stored && now.storedQty != then.storedQty))
                    unchanged[k] = false;
            }
    }

    struct Edit {
        int row;
        int col;
        QString text;
    };
    QList<Edit> edits;
    const int width = base.present ? cols + sheet.storeCount() + 1 : cols;
    for (int r = 1; r <= lines; ++r) {
        const QStringList& cells = cut.at(r);
        for (int c = width; c < cells.size(); ++c) {
            if (!cells.at(c).isEmpty())
                found << where(r + 1, c, QString()) + QStringLiteral("beyond the worksheet's last column");
        }
        for (int c = 0; c < cols; ++c) {
            if (c == WorksheetModel::TotalCol)
                continue;
            const QString text = cells.value(c);
            const QString current = sheet.text(r, c);
            if (sameValue(c, text, current, materialNames))
                continue;
            if (!WorksheetEditRules::isEditable(c, cols)) {
                found << where(r + 1, c, header.at(c)) +
                             QStringLiteral("cannot be edited (the worksheet has ") + quoted(current) +
                             QStringLiteral(", the file ") + quoted(text) + QLatin1Char(')');
                continue;
            }
            if (text.isEmpty() && base.present && !unchanged[(c - 3) / 2]) {
                edits.append({r, c, text});
                continue;
            }
            const QString refusal = WorksheetEditRules::refusal(c, text);
            if (!refusal.isEmpty()) {
                found << where(r + 1, c, header.at(c)) + refusal + QStringLiteral(": ") + quoted(text);
                continue;
            }
            edits.append({r, c, text});
        }
    }
    if (!found.isEmpty())
        return report();
    // Through the grid's own edit path, which totals the rows it touches: the file's edits are
    // one step, as a paste is, not one per cell (a chain's file holds hundreds of thousands). A
    // cell left empty in the file is emptied as the build would have left it.
    QList<WorksheetModel::CellText> typed;
    for (const Edit& e : edits) {
        if (e.text.isEmpty()) {
            sheet.setText(e.row, e.col, QString());
            sheet.calcTotalQty(e.row);
        } else {
            typed.append({e.row, e.col, e.text, std::nullopt});
        }
    }
    sheet.applyEdits(typed);
    // Saved against what the file was built from, not against what the database holds now.
    if (base.present) {
        QVector<bool> hadLines(sheet.storeCount() + 1, false);
        for (int r = 1; r <= lines; ++r)
            for (int k = 1; k <= sheet.storeCount(); ++k)
                hadLines[k] = hadLines[k] || base.origins[r - 1][k - 1].stored;
        for (int r = 1; r <= lines; ++r)
            for (int k = 1; k <= sheet.storeCount(); ++k) {
                const int col = WorksheetModel::sendCol(k);
                const WorksheetModel::Origin& then = base.origins[r - 1][k - 1];
                WorksheetModel::Origin origin = sheet.origin(r, col);
                if (origin.stored != then.stored || (then.stored && origin.storedQty != then.storedQty))
                    builtAsTheFileSaw(sheet, r, k, then, hadLines[k], origin);
                origin.stored = then.stored;
                origin.storedQty = then.storedQty;
                sheet.setOrigin(r, col, origin);
            }
    }
    return true;
}
