/*
 * Writes and reads the base columns that a worksheet CSV carries after its own columns. headings
 * and cells give the stamp heading, one "<store> 基準" heading per store and each line's stored
 * quantities. read checks the same layout in a file's rows, fills one Origin per line and store,
 * and recomputes the check over the values it read. Both sides spell quantities through NumText,
 * so the check holds whenever the numbers are equal, whatever form a spreadsheet gave them.
 */
#include "batch/BaseStamp.h"

#include "app/NumberText.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace
{

QString baseHeading(const QString& store)
{
    return store + QStringLiteral(" 基準");
}

QString baseValue(const WorksheetModel::Origin& origin)
{
    // A store with no stored line gets an empty cell, which hashes differently from "0".
    return origin.stored ? NumText(origin.storedQty) : QString();
}

QString where(int line, int col)
{
    return QStringLiteral("line %1, column %2: ").arg(line).arg(col + 1);
}

} // namespace

QString BaseStamp::check(const QString& date, const QString& orderNo, const QStringList& stores,
                         const QList<QStringList>& values)
{
    // Each part is followed by "\n", so moving text from one part into the next changes the hash;
    // the first eight hex digits, upper-cased, form the check.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto add = [&hash](const QString& text) {
        hash.addData(text.toUtf8());
        hash.addData(QByteArrayView("\n"));
    };
    add(date);
    add(orderNo);
    add(stores.join(QLatin1Char('\t')));
    for (const QStringList& line : values)
        add(line.join(QLatin1Char('\t')));
    return QString::fromLatin1(hash.result().toHex().left(8).toUpper());
}

QStringList BaseStamp::headings(const WorksheetModel& sheet)
{
    // Before a build, or while the base is not known, the file gets no base columns at all.
    if (sheet.builtDate().isEmpty() || !sheet.baseKnown())
        return {};
    QStringList stores;
    QList<QStringList> values;
    for (int k = 1; k <= sheet.storeCount(); ++k)
        stores << sheet.storeId(k);
    // cells() starts with the empty stamp cell; mid(1) drops it, so exactly the store values are
    // hashed, the same lists read() builds.
    for (int r = 1; r <= sheet.lastRow(); ++r)
        values << cells(sheet, r).mid(1);
    QStringList out{marker() + QLatin1Char(' ') + sheet.builtDate() + QLatin1Char(' ') + sheet.builtOrderNo() +
                    QLatin1Char(' ') + check(sheet.builtDate(), sheet.builtOrderNo(), stores, values)};
    for (const QString& store : stores)
        out << baseHeading(store);
    return out;
}

QStringList BaseStamp::cells(const WorksheetModel& sheet, int row)
{
    if (sheet.builtDate().isEmpty() || !sheet.baseKnown())
        return {};
    // The empty first cell sits under the stamp heading.
    QStringList out{QString()};
    for (int k = 1; k <= sheet.storeCount(); ++k)
        out << baseValue(sheet.origin(row, WorksheetModel::sendCol(k)));
    return out;
}

bool BaseStamp::read(const WorksheetModel& sheet, const QList<QStringList>& rows, Base* base, QStringList* problems)
{
    *base = Base();
    const int cols = sheet.cols();
    const int stores = sheet.storeCount();
    const QStringList header = rows.value(0);
    const QString stamp = header.value(cols);
    // When no marker follows the worksheet's columns, the file has no base: the reset Base stays
    // not present and the read succeeds.
    if (!stamp.startsWith(marker()))
        return true;
    // The marker, then date, order number and eight upper-case hex digits, single-space separated;
    // a date or order number holding a space does not match.
    static const QRegularExpression form(QStringLiteral("^\\S+ (\\S+) (\\S+) ([0-9A-F]{8})$"));
    const QRegularExpressionMatch parts = form.match(stamp);
    QStringList found;
    if (!parts.hasMatch())
        found << where(1, cols) + QStringLiteral("the base stamp is damaged: ") + stamp;
    for (int k = 1; k <= stores; ++k)
        if (header.value(cols + k) != baseHeading(sheet.storeId(k)))
            found << where(1, cols + k) + QStringLiteral("the base column of ") + sheet.storeId(k) +
                         QStringLiteral(" is missing or out of place (base stamp damaged)");
    for (qsizetype c = cols + stores + 1; c < header.size(); ++c)
        if (!header[c].isEmpty())
            found << where(1, int(c)) + QStringLiteral("beyond the worksheet's last column");
    // Heading problems end the read before any line is looked at.
    if (!found.isEmpty()) {
        *problems << found;
        return false;
    }
    base->present = true;
    base->date = parts.captured(1);
    base->orderNo = parts.captured(2);
    // An intact base that was built for another date or order number is still refused.
    if (base->date != sheet.builtDate() || base->orderNo != sheet.builtOrderNo()) {
        *problems << where(1, cols) + QStringLiteral("the file was built for ") + base->date + QLatin1Char(' ') +
                         base->orderNo + QStringLiteral(", this save is for ") + sheet.builtDate() + QLatin1Char(' ') +
                         sheet.builtOrderNo();
        return false;
    }
    QStringList storeIds;
    for (int k = 1; k <= stores; ++k)
        storeIds << sheet.storeId(k);
    QList<QStringList> values;
    // One entry per data line after the header, each sized to the store count.
    base->origins.resize(rows.size() - 1);
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& line = rows[r];
        QStringList lineValues{QString()};
        base->origins[r - 1].resize(stores);
        if (!line.value(cols).isEmpty())
            found << where(int(r) + 1, cols) + QStringLiteral("the stamp column holds no values (base stamp damaged)");
        for (int k = 1; k <= stores; ++k) {
            const QString text = line.value(cols + k).trimmed();
            if (!text.isEmpty() && !IsNumber(text)) {
                found << where(int(r) + 1, cols + k) + QStringLiteral("not a quantity (base stamp damaged): \"") + text +
                             QLatin1Char('"');
                // A bad cell stays a default Origin and adds no value to the line. Because
                // problems then exist, the check is not compared.
                continue;
            }
            WorksheetModel::Origin& origin = base->origins[r - 1][k - 1];
            origin.stored = !text.isEmpty();
            // baseValue spells this through NumText, so a cell reading "12.50" hashes as "12.5".
            origin.storedQty = NumVal(text);
            lineValues << baseValue(origin);
        }
        for (qsizetype c = cols + stores + 1; c < line.size(); ++c)
            if (!line[c].isEmpty())
                found << where(int(r) + 1, int(c)) + QStringLiteral("beyond the worksheet's last column");
        values << lineValues.mid(1);
    }
    // The check is compared only when every cell was readable, so damage in a cell is reported
    // there rather than as a mismatched stamp.
    if (found.isEmpty() && parts.captured(3) != check(base->date, base->orderNo, storeIds, values))
        found << where(1, cols) + QStringLiteral("the base stamp does not match the base columns (damaged)");
    if (!found.isEmpty()) {
        *problems << found;
        return false;
    }
    return true;
}
