#include "batch/BatchSelection.h"

#include "app/Selection.h"
#include "app/globals.h"
#include "batch/BatchOptions.h"
#include "db/Connection.h"
#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "db/Params.h"
#include "db/TextComparison.h"
#include "platform/DbConnection.h"
#include "platform/GridModel.h"
#include "selection/ChoiceQueries.h"
#include "selection/StoreDirectory.h"

#include <QDate>
#include <QHash>
#include <QSet>

namespace
{

// A job goes on only with the installation's own settings: a parameter that cannot be read stops
// it (the failure is logged by the run), where the window would go on with a default.
QString param(const QString& id)
{
    return readParamValue(id).value_or(QString());
}

bool refuse(QString* refusal, const QString& text)
{
    if (refusal)
        *refusal = text;
    return false;
}

} // namespace

QStringList BatchSelection::storeList()
{
    // The window's list, in its order.
    GridModel grid;
    storedirectory::load(grid);
    return storedirectory::storeIds(grid);
}

bool BatchSelection::build(const BatchOptions& options, Selection& selection, QString* refusal)
{
    selection = Selection();
    selection.custApp = param(QStringLiteral("CustApp")).toUpper();
    selection.shiftMatRpt = param(QStringLiteral("ShiftMatRpt")).toUpper();
    if (selection.shiftMatRpt.isEmpty())
        selection.shiftMatRpt = QStringLiteral("N");
    selection.listHeadM1 =
        options.heading ? options.heading->trimmed() : param(QStringLiteral("DPX703_HeadM1"));
    if (options.layout == BatchOptions::NoteLayout::Hqm && options.command == BatchOptions::Command::Notes)
        selection.custApp = QStringLiteral("MORVA"); // the installation that prints its M1 notes this way

    // Read as the window's order-date field reads a typed date; the commands then all read one day.
    QString dateRefusal;
    if (!options.orderDate(&selection.orderDate, &dateRefusal))
        return refuse(refusal, dateRefusal);

    if (!options.shift.isEmpty()) {
        if (!selection.shiftMode())
            return refuse(refusal, QStringLiteral("this installation does not work per shift: --shift ") +
                                       options.shift);
        GridModel shifts;
        choicequeries::loadShifts(shifts);
        for (int row = shifts.fixedRows(); row < shifts.rows(); ++row) {
            if (shifts.textMatrix(row, 0) == options.shift) {
                selection.shiftId = shifts.textMatrix(row, 0);
                selection.shiftName = shifts.textMatrix(row, 1);
                break;
            }
        }
        if (selection.shiftId.isEmpty())
            return refuse(refusal, QStringLiteral("unknown shift ") + options.shift);
    }

    if (!options.types.isEmpty()) {
        QSet<QString> wanted(options.types.cbegin(), options.types.cend());
        QStringList literals;
        GridModel known;
        choicequeries::loadMaterialTypes(known);
        for (int row = known.fixedRows(); row < known.rows(); ++row) {
            const QString type = known.textMatrix(row, 0);
            if (!type.trimmed().isEmpty() && wanted.remove(type.trimmed()))
                literals << QuotStr(type);
        }
        if (!wanted.isEmpty()) {
            QStringList unknown(wanted.cbegin(), wanted.cend());
            unknown.sort();
            return refuse(refusal, QStringLiteral("unknown material type ") + unknown.join(QLatin1Char(',')));
        }
        selection.matTypes = literals.join(QLatin1Char(','));
    }
    selection.notPrintMatType = options.excludeTypes;

    if (options.allStores) {
        selection.stores = storeList();
    } else if (!options.stores.isEmpty()) {
        // A code is taken as Store.StoreID's "=" takes it: padding, and case where the column
        // ignores it. The selection carries the codes as the list shows them.
        const TextComparison::Rule codes =
            DatabaseBehaviour::of(DBConn()).texts().rule(TextComparison::Column::StoreId);
        QHash<QString, QString> wanted;
        for (const QString& store : options.stores)
            wanted.insert(codes.literalKey(store), store);
        for (const QString& store : storeList()) {
            if (wanted.remove(codes.key(store)) > 0)
                selection.stores << store;
        }
        if (!wanted.isEmpty()) {
            QStringList unknown = wanted.values();
            unknown.sort();
            return refuse(refusal,
                          QStringLiteral("not in the store list: ") + unknown.join(QLatin1Char(',')));
        }
    }

    selection.m1Printer = options.printer;
    selection.sendFileDir = options.dir;
    selection.landscape = options.landscape;
    selection.printQty0 = options.printQty0;
    selection.printOrderNoAmt = options.noAmount;
    selection.updatePrice = options.updatePrice;
    return true;
}
