#include "worksheet/WorksheetAllocation.h"

#include "app/ErrorLog.h"
#include "app/Notifier.h"
#include "app/NumberText.h"
#include "db/Connection.h"
#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "worksheet/WorksheetModel.h"

#include <algorithm>
#include <optional>
#include <vector>

WorksheetAllocation::Stock WorksheetAllocation::readStock(DbConnection& connection)
{
    const TextComparison texts = DatabaseBehaviour::of(connection).texts();
    Stock stock;
    stock.listNames = texts.rule(TextComparison::Column::MaterialName);
    stock.stockNames = texts.rule(TextComparison::Column::StockMaterialName);
    {
        auto rs = connection.openRecordSet(QStringLiteral("select matname , remark from matlist "));
        for (; !rs->eof(); rs->moveNext()) {
            const QString key = stock.listNames.key(rs->value(0).toString());
            // The first row of a name is the one the stock hint's lookup would read.
            if (!stock.safetyStock.contains(key))
                stock.safetyStock.insert(key, NumVal(rs->value(1)));
        }
    }
    auto rs = connection.openRecordSet(QStringLiteral("select matname , SCDate ,SCQty from matrpt ") +
                                       QStringLiteral(" where storeid = 'DPX' "));
    for (; !rs->eof(); rs->moveNext()) {
        QDateTime when;
        // A count without a readable date cannot be placed before or after the order date.
        if (rs->isNull(1) || !ReadDate(rs->value(1), when))
            continue;
        stock.counts[stock.stockNames.key(rs->value(0).toString())].append(
            {when.date(), NumVal(rs->value(2))});
    }
    return stock;
}

WorksheetAllocation::Report WorksheetAllocation::allocate(WorksheetModel& sheet, const Stock& stock,
                                                          const QDate& orderDate, bool allowDipping)
{
    const int stores = sheet.storeCount();
    StockAllocation::Options options;
    options.allowDipping = allowDipping;
    Report report;
    // One material at a time, into buffers used again: a worksheet of a large chain has hundreds
    // of thousands of cells, and only the cells that change need to be kept.
    StockAllocation::Material material;
    material.cells.reserve(stores);
    std::vector<bool> sharedBefore(size_t(stores), false);
    // Reserved, not touched: only the cells that change take memory.
    QList<WorksheetModel::CellText> edits;
    edits.reserve(qsizetype(sheet.lastRow()) * stores);
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        const QString name = sheet.text(r, WorksheetModel::MatNameCol);
        material.lastCount =
            StockAllocation::countOn(stock.counts.value(stock.stockNames.literalKey(name)), orderDate);
        material.safetyStock = stock.safetyStock.value(stock.listNames.literalKey(name));
        material.cells.clear();
        for (int k = 1; k <= stores; ++k) {
            const int send = WorksheetModel::sendCol(k);
            const WorksheetModel::Origin origin = sheet.origin(r, send);
            const double built = origin.builtEmpty ? 0 : origin.built;
            // A run starts again from the build: what an earlier run left in its cells is its own
            // figure for other stock or another box, never a hand edit to keep.
            const bool allocated = sheet.isAllocated(r, send);
            const bool byHand = !allocated && sheet.isEdited(r, send);
            sharedBefore[size_t(k - 1)] = allocated;
            material.cells.append({sheet.number(r, WorksheetModel::qtyCol(k)),
                                   allocated ? built : sheet.number(r, send), built, byHand});
        }
        bool isShort = false;
        const QVector<std::optional<double>> shared =
            StockAllocation::allocateMaterial(material, options, &isShort);
        bool changed = false;
        for (int k = 1; k <= stores; ++k) {
            const int send = WorksheetModel::sendCol(k);
            if (const std::optional<double> qty = shared.value(k - 1)) {
                edits.append({r, send, QString(), *qty});
                changed = true;
            } else if (sharedBefore[size_t(k - 1)]) {
                // Shared by an earlier run and not by this one: back to what the build put there.
                const WorksheetModel::Origin origin = sheet.origin(r, send);
                edits.append(
                    {r, send, QString(), origin.builtEmpty ? std::nullopt : std::optional(origin.built)});
            }
        }
        report.shortOfStock += isShort ? 1 : 0;
        report.allocated += changed ? 1 : 0;
    }
    report.cells = static_cast<int>(sheet.applyEdits(edits, WorksheetModel::EditSource::Allocation).size());
    return report;
}

QString WorksheetAllocation::reportText(const Report& report)
{
    return QStringLiteral("依庫存分配: 庫存不足 %1 項物料, 已分配 %2 項 (%3 格改變), 尚未存檔")
        .arg(report.shortOfStock)
        .arg(report.allocated)
        .arg(report.cells);
}

bool fmDPX703_cmdAllocate_Click(WorksheetModel& sheet, Notifier& notifier, bool allowDipping)
{
    try {
        QDateTime built;
        if (sheet.lastRow() == 0 || !ReadDate(sheet.builtDate(), built)) {
            notifier.dispElaMsg(QStringLiteral("請先按「設定配送量」"));
            return false;
        }
        const WorksheetAllocation::Stock stock = WorksheetAllocation::readStock(DBConn());
        const WorksheetAllocation::Report report =
            WorksheetAllocation::allocate(sheet, stock, built.date(), allowDipping);
        notifier.setStatus(WorksheetAllocation::reportText(report));
        return true;
    } catch (...) {
        ErrLog(QStringLiteral("fmDPX703_cmdAllocate_Click"));
        return false;
    }
}
