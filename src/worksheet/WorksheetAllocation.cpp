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
    QVector<StockAllocation::Material> materials;
    materials.reserve(sheet.lastRow());
    // A run starts again from the build: what an earlier run left in its cells is its own figure
    // for other stock or another box, never a hand edit to keep.
    QList<WorksheetModel::CellText> restored;
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        const QString name = sheet.text(r, WorksheetModel::MatNameCol);
        StockAllocation::Material material;
        material.lastCount =
            StockAllocation::countOn(stock.counts.value(stock.stockNames.literalKey(name)), orderDate);
        material.safetyStock = stock.safetyStock.value(stock.listNames.literalKey(name));
        material.cells.reserve(stores);
        for (int k = 1; k <= stores; ++k) {
            const int send = WorksheetModel::sendCol(k);
            const WorksheetModel::Origin origin = sheet.origin(r, send);
            const double built = origin.builtEmpty ? 0 : origin.built;
            const bool allocated = sheet.isAllocated(r, send);
            const bool byHand = sheet.isEdited(r, send) && !allocated;
            if (allocated)
                restored.append(
                    {r, send, QString(), origin.builtEmpty ? std::nullopt : std::optional(built)});
            material.cells.append({sheet.number(r, WorksheetModel::qtyCol(k)),
                                   allocated ? built : sheet.number(r, send), built, byHand});
        }
        materials.append(std::move(material));
    }
    StockAllocation::Options options;
    options.allowDipping = allowDipping;
    const StockAllocation::Outcome outcome = StockAllocation::allocate(materials, options);

    // The cells this run shares, and those an earlier run shared that it leaves as built.
    QHash<qint64, WorksheetModel::CellText> edits;
    const auto at = [](int row, int col) { return qint64(row) << 32 | quint32(col); };
    for (const WorksheetModel::CellText& cell : restored)
        edits.insert(at(cell.row, cell.col), cell);
    for (qsizetype m = 0; m < outcome.deliveries.size(); ++m)
        for (qsizetype k = 0; k < outcome.deliveries.at(m).size(); ++k)
            if (const std::optional<double>& qty = outcome.deliveries.at(m).at(k)) {
                const int row = int(m) + 1;
                const int col = WorksheetModel::sendCol(int(k) + 1);
                edits.insert(at(row, col), {row, col, QString(), *qty});
            }
    QList<WorksheetModel::CellText> ordered = edits.values();
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    const QList<WorksheetModel::Change> changes =
        sheet.applyEdits(ordered, WorksheetModel::EditSource::Allocation);
    Report report;
    report.cells = static_cast<int>(changes.size());
    report.allocated = outcome.allocated;
    report.shortOfStock = outcome.shortOfStock;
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
