/*
 * Saves one worksheet's delivery quantities for a date and order number into MATORDER inside one
 * SaveTransaction. run calls save, which checks every cell and folds rows and store columns into
 * lines (collect), locks and reads the stored rows (in bulk or line by line), and compares them
 * with what the worksheet was built from (decide). It then writes inserts and updates, records
 * history if the database keeps it, and commits. m_lines, m_rowsOfKey, m_keyIndex, m_canonical and
 * m_firstLineOfStore are built by collect and indexed by every later step, so collect must run
 * first. m_procedure and m_silent name the step in progress so that a failure is logged under it,
 * loudly or silently, only after the transaction has ended.
 */
#include "worksheet/DeliverySave.h"

#include "app/ErrorLog.h"
#include "app/Notifier.h"
#include "app/NumberText.h"
#include "app/globals.h"
#include "db/DatabaseBehaviour.h"
#include "db/Literals.h"
#include "db/TextComparison.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/RowStream.h"
#include "worksheet/DeliveryWatch.h"
#include "worksheet/LineRows.h"
#include "worksheet/MatOrderBulk.h"
#include "worksheet/MatOrderWriter.h"
#include "worksheet/QuantityLimits.h"
#include "worksheet/SaveLookups.h"
#include "worksheet/SaveTransaction.h"
#include "worksheet/StoreColumns.h"
#include "worksheet/WorksheetModel.h"

#include <algorithm>
#include <optional>

namespace
{
// Names under which failures are logged: m_procedure holds one of these while its step runs, and a
// failure is reported under the last one set.
const QString WriterName = QStringLiteral("fmDPX0509_WriteMATORDER");
const QString AddName = QStringLiteral("ADD_MATORDER");
const QString UpdateName = QStringLiteral("UPD_MATORDER");
const QString HistoryName = QStringLiteral("DeliveryHistory");
} // namespace

DeliverySave::DeliverySave(const Selection& selection, const WorksheetModel& sheet, const QString& date,
                           DbConnection& connection, Notifier* notifier, const SaveOptions& options)
    : m_selection(selection), m_sheet(sheet), m_date(date), m_orderNo(selection.deliveryOrderNo()),
      m_db(connection), m_notifier(notifier), m_options(options)
{
}

// Without a notifier, progress is simply not shown.
void DeliverySave::progress(int percent) const
{
    if (m_notifier)
        m_notifier->progress(QString(), percent);
}

// Rows whose material names compare equal under MATORDER's name rule get the same key, so they
// fold into one line.
QString DeliverySave::keyOfRow(int row) const
{
    return m_texts.rule(TextComparison::Column::OrderMaterialName)
        .literalKey(m_sheet.text(row, WorksheetModel::MatNameCol));
}

// Returns false, with result.problem set, at the first cell that fails. Otherwise it rebuilds
// every line table from the current sheet, so calling it again starts fresh.
bool DeliverySave::collect(SaveResult& result)
{
    const int stores = m_sheet.storeCount();
    const int priceCol = m_sheet.priceCol();
    // Nothing reaches the database that one of them would refuse, round or keep otherwise.
    for (int r = 1; r <= m_sheet.lastRow(); ++r) {
        for (int k = 1; k <= stores; ++k) {
            // The first quantity or price the limits reject stops the save, and the message is
            // prefixed with the cell, as "<cell name>: <problem>".
            const QString problem = QuantityLimits::qtyProblem(m_sheet.number(r, WorksheetModel::sendCol(k)));
            if (!problem.isEmpty()) {
                result.problem =
                    m_sheet.cellName(r, WorksheetModel::sendCol(k)) + QStringLiteral(": ") + problem;
                return false;
            }
        }
        const QString problem = QuantityLimits::priceProblem(m_sheet.number(r, priceCol));
        if (!problem.isEmpty()) {
            result.problem = m_sheet.cellName(r, priceCol) + QStringLiteral(": ") + problem;
            return false;
        }
    }

    // A material named twice and a store chosen twice each make one line. Its cell is the last
    // one the clerk changed; untouched, the first, which the build filled: a cell never seen to
    // change cannot write its emptiness over the stored line the first one shows.
    m_keyIndex.clear();
    m_rowsOfKey.clear();
    for (int r = 1; r <= m_sheet.lastRow(); ++r) {
        const QString key = keyOfRow(r);
        auto found = m_keyIndex.constFind(key);
        if (found == m_keyIndex.constEnd()) {
            // A new key takes the next index, so keys are numbered 0, 1, … in the order their
            // first row appears.
            found = m_keyIndex.insert(key, int(m_rowsOfKey.size()));
            m_rowsOfKey.append(QVector<int>());
        }
        m_rowsOfKey[found.value()].append(r);
    }
    const int keys = int(m_rowsOfKey.size());
    const StoreColumns columns(m_sheet.storeIds(), m_texts.rule(TextComparison::Column::OrderStoreId));
    // Both tables are sized stores + 1 so that store column pairs 1..stores index them directly;
    // slot 0 is unused.
    m_canonical.fill(0, stores + 1);
    m_firstLineOfStore.fill(-1, stores + 1);
    m_lines.clear();
    m_lines.reserve(qsizetype(stores) * keys);
    for (int k = 1; k <= stores; ++k) {
        // Only the first pair of each store gets lines. Example: with store ids A, B, A,
        // m_canonical becomes [_, 1, 2, 1] and m_firstLineOfStore becomes [_, 0, keys, -1], so
        // pair 3 feeds pair 1's lines.
        m_canonical[k] = columns.firstLike(k);
        if (m_canonical[k] == k) {
            m_firstLineOfStore[k] = int(m_lines.size());
            for (int key = 0; key < keys; ++key) {
                Line line;
                line.store = k;
                line.key = key;
                m_lines.append(line);
            }
        }
        // For a repeated store, the same lines are visited once per pair. An edited cell in a
        // later pair or a lower row replaces the choice made so far, so the last edited cell wins.
        const int sendCol = WorksheetModel::sendCol(k);
        for (int key = 0; key < keys; ++key) {
            Line& line = m_lines[m_firstLineOfStore[m_canonical[k]] + key];
            const QVector<int>& rows = m_rowsOfKey[key];
            // Row 0 marks a line no pair has touched yet (sheet rows start at 1), so the first
            // pair's first row becomes its default.
            if (line.row == 0) {
                line.row = rows.first();
                line.col = sendCol;
            }
            for (int r : rows) {
                if (m_sheet.isEdited(r, sendCol)) {
                    line.row = r;
                    line.col = sendCol;
                    line.edited = true;
                }
            }
            // Quantity and price always come from the chosen row; the price column is shared by
            // all stores.
            line.qty = m_sheet.number(line.row, line.col);
            line.price = m_sheet.number(line.row, priceCol);
        }
    }
    // Every key starts unlisted; readMaterials or lookUpEachLine fill in what the material list
    // knows.
    m_materials = QVector<Material>(keys);
    return true;
}

QString DeliverySave::storedSql() const
{
    // Column order is what readStoredRows reads by index: 0 RNo, 1 StoreID, 2 MatName, 3 Qty, 4
    // MatPrice.
    return linesSql(QStringLiteral("RNo , StoreID , MatName , Qty , MatPrice"));
}

void DeliverySave::readStored(const QString& sql)
{
    // Read afresh each time: a first look given up may have read part of the lines.
    for (Line& line : m_lines) {
        line.stored = false;
        line.rno = 0;
        line.storedQty = 0;
        line.storedPrice = 0;
    }
    // The rows are passed to readStoredRows, which fills the just-cleared lines.
    linerows::read(m_db, sql, [&](auto& rs) { readStoredRows(rs); });
}

// Rows for stores not on the sheet (first returns 0) or names with no sheet row (key -1) are
// skipped. Keys are passed through Rows::kept before they are held beyond the current row.
template <typename Rows> void DeliverySave::readStoredRows(Rows& rs)
{
    const TextComparison::Rule& names = m_texts.rule(TextComparison::Column::OrderMaterialName);
    const StoreColumns columns(m_sheet.storeIds(), m_texts.rule(TextComparison::Column::OrderStoreId));
    using Key = decltype(rs.key(0));
    // A day's lines name the same stores and materials over and over: each text is matched once.
    Key lastId;
    bool first = true;
    int store = 0;
    QHash<Key, int> keyOfName;
    keyOfName.reserve(m_keyIndex.size());
    while (rs.next()) {
        const Key id = rs.key(1);
        // The store lookup is redone only when the StoreID differs from the previous row's, which
        // pays off when rows come grouped by store.
        if (first || id != lastId) {
            store = columns.first(rs.text(1));
            lastId = Rows::kept(id);
            first = false;
        }
        const Key name = rs.key(2);
        auto known = keyOfName.constFind(name);
        if (known == keyOfName.constEnd())
            known = keyOfName.insert(Rows::kept(name), m_keyIndex.value(names.key(rs.text(2)), -1));
        const int key = known.value();
        if (store == 0 || key < 0)
            continue;
        // The store found is mapped to its first pair, so rows for a repeated store land on that
        // store's single set of lines.
        Line& line = m_lines[m_firstLineOfStore[m_canonical[store]] + key];
        // The per-line lookup took the first of several rows: the oldest.
        const double rno = rs.number(0);
        // The lowest RNo wins whatever the row order. Example: rows with RNo 12 and then 7 leave
        // rno 7 and row 7's quantity and price.
        if (!line.stored || rno < line.rno) {
            line.stored = true;
            line.rno = rno;
            line.storedQty = rs.number(3);
            line.storedPrice = rs.number(4);
        }
    }
}

// MatList's rule may fold two MATORDER keys into one name, so each name maps to a list of keys.
// The whole list is scanned once, and the first matching row fills each unlisted key.
void DeliverySave::readMaterials()
{
    // A material is looked up as "MatName = literal" on MatList: by MatList's own rule, which
    // may differ from MATORDER's.
    const TextComparison::Rule& names = m_texts.rule(TextComparison::Column::MaterialName);
    QHash<QString, QVector<int>> keysOfName;
    keysOfName.reserve(m_rowsOfKey.size());
    for (int key = 0; key < m_rowsOfKey.size(); ++key) {
        QVector<int>& keys =
            keysOfName[names.literalKey(m_sheet.text(m_rowsOfKey[key].first(), WorksheetModel::MatNameCol))];
        keys.append(key);
    }
    RowStream rs(m_db, QStringLiteral("select MatName , matNo , matprice from matlist"));
    while (rs.next()) {
        const auto keys = keysOfName.constFind(names.key(rs.text(0)));
        if (keys == keysOfName.constEnd())
            continue;
        for (int key : keys.value())
            if (!m_materials[key].listed)
                m_materials[key] = Material{true, rs.text(1), NumVal(rs.value(2))};
    }
}

// Each line gets its own stored lookup. A key's material is asked for again on each of its lines
// until one lookup finds it listed.
void DeliverySave::lookUpEachLine()
{
    SaveLookups lookups(m_db, m_date, m_orderNo);
    for (Line& line : m_lines) {
        const QString name = m_sheet.text(line.row, WorksheetModel::MatNameCol);
        const SaveLookups::Stored stored = lookups.storedLine(m_sheet.storeId(line.store), name);
        line.stored = stored.found;
        line.rno = stored.rno;
        line.storedQty = stored.qty;
        line.storedPrice = stored.price;
        Material& material = m_materials[line.key];
        if (!material.listed)
            material.listed = lookups.material(name, material.matNo, material.price);
    }
}

bool DeliverySave::decide(SaveResult& result)
{
    // Lines are compared with what the worksheet was built from only when it was built for this
    // date and order number; saved under another date, they are written as the clerk sees them.
    const bool compare = m_sheet.builtDate() == m_date && m_sheet.builtOrderNo() == m_orderNo;
    QList<int> conflicting;
    QList<SaveConflict> conflicts;
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (!compare)
            break;
        const WorksheetModel::Origin base = m_sheet.origin(line.row, line.col);
        // A line changed since the build if the build's base is unknown, it gained or lost its
        // stored row, or its stored quantity moved; price is not compared.
        const bool changed = !m_sheet.baseKnown() || base.stored != line.stored ||
                             (base.stored && base.storedQty != line.storedQty);
        // Not a conflict when the clerk's value already equals the current state. Example: built
        // with 5, now stored 8, clerk enters 8 → skipped; clerk enters 6 → conflict.
        const bool asStored = line.stored ? line.qty == line.storedQty : line.qty == 0;
        if (!changed || asStored)
            continue;
        SaveConflict c;
        c.row = line.row;
        c.col = line.col;
        c.storeId = m_sheet.storeId(line.store);
        c.matName = m_sheet.text(line.row, WorksheetModel::MatNameCol);
        c.builtStored = base.stored;
        c.builtQty = base.storedQty;
        c.nowStored = line.stored;
        c.nowQty = line.storedQty;
        c.mine = line.qty;
        c.edited = line.edited;
        conflicts.append(c);
        conflicting.append(i);
        m_lines[i].conflicted = true;
    }
    if (!conflicts.isEmpty()) {
        // Conflicts go ahead only under Overwrite or KeepTheirs. If earlier settled conflicts are
        // given, each current one must match one of them (sameAs); any other is flagged
        // changedAgain and sends all of them back to the clerk.
        bool settled =
            m_options.choice == ConflictChoice::Overwrite || m_options.choice == ConflictChoice::KeepTheirs;
        if (settled && m_options.settled) {
            for (SaveConflict& c : conflicts) {
                const QList<SaveConflict>& seen = *m_options.settled;
                c.changedAgain = std::none_of(seen.cbegin(), seen.cend(),
                                              [&c](const SaveConflict& s) { return c.sameAs(s); });
                settled = settled && !c.changedAgain;
            }
        }
        if (!settled) {
            result.status = SaveResult::Status::Conflicts;
            result.conflicts = conflicts;
            return false;
        }
        // A cell the clerk never touched still shows the line as it was built: writing it would
        // undo the other clerk's change (an empty cell would store 0 over a line they added).
        for (int i : conflicting)
            if (m_options.choice == ConflictChoice::KeepTheirs || !m_lines[i].edited)
                m_lines[i].action = Action::KeepTheirs;
    }
    for (Line& line : m_lines) {
        const Material& material = m_materials[line.key];
        // The list price replaces the sheet's price before KeepTheirs lines are skipped, but those
        // lines are never written.
        if (material.listed && m_selection.updatePrice)
            line.price = material.price;
        if (line.action == Action::KeepTheirs)
            continue;
        // A stored line is always updated, even if unchanged; an unstored line is inserted only
        // for a non-zero quantity. Example: no row and qty 0 → None.
        line.action = line.stored ? Action::Update : line.qty != 0 ? Action::Insert : Action::None;
    }
    return true;
}

// The second arm treats a line as kept only while it still matches the stored row in both quantity
// and price.
bool DeliverySave::keptTheirs(const Line& line) const
{
    // Left to the other clerk by this save, or settled so in the worksheet before it.
    return line.action == Action::KeepTheirs ||
           (m_sheet.resolution(line.row, line.col) == WorksheetModel::Resolution::KeepTheirs && line.stored &&
            line.qty == line.storedQty && line.price == line.storedPrice);
}

QVector<int> DeliverySave::changedLines() const
{
    QVector<int> changed;
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (keptTheirs(line)) {
            // The clerk's answer to a conflict is part of the story, though the line stays.
            if (line.conflicted || m_sheet.resolution(line.row, line.col))
                changed.append(i);
            continue;
        }
        if (line.action != Action::Insert && line.action != Action::Update)
            continue;
        // Updates that leave both quantity and price as stored produce no history row.
        if (line.stored && line.qty == line.storedQty && line.price == line.storedPrice)
            continue;
        changed.append(i);
    }
    return changed;
}

// Old values are always the stored ones. A kept line reports new = old, so its history row shows
// the choice without a change.
deliveryhistory::Change DeliverySave::changeOf(const Line& line) const
{
    deliveryhistory::Change c;
    c.storeId = m_sheet.storeId(line.store);
    c.matName = m_sheet.text(line.row, WorksheetModel::MatNameCol);
    c.hadLine = line.stored;
    c.oldQty = line.storedQty;
    c.oldPrice = line.storedPrice;
    if (keptTheirs(line)) {
        c.newQty = line.storedQty;
        c.newPrice = line.storedPrice;
        c.how = deliveryhistory::How::KeepTheirs;
        return c;
    }
    c.newQty = line.qty;
    c.newPrice = line.price;
    // Priority: a conflict or a KeepMine resolution reads as Overwrite, then an allocated cell as
    // Allocation, otherwise the option's savedBy.
    c.how = line.conflicted || m_sheet.resolution(line.row, line.col) == WorksheetModel::Resolution::KeepMine
                ? deliveryhistory::How::Overwrite
            : m_sheet.isAllocated(line.row, line.col) ? deliveryhistory::How::Allocation
            : m_sheet.isAllocated(line.row, line.col) ? deliveryhistory::How::Allocation
                                                      : m_options.savedBy;
    return c;
}

// Inserts go first and are logged silently on failure; updates follow under UPD_MATORDER and are
// logged loudly. Progress moves to 60, then to 90.
void DeliverySave::writeSetBased()
{
    QVector<int> inserts;
    QVector<int> updates;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].action == Action::Insert)
            inserts.append(i);
        else if (m_lines[i].action == Action::Update)
            updates.append(i);
    }
    // The rows are made from the lines as they are written: no second copy of the day.
    const auto rowsOf = [this](const QVector<int>& lines) {
        // The filler holds a reference to inserts or updates, which stay alive until this method
        // returns, after both bulk calls.
        return [this, &lines](qsizetype index, MatOrderBulk::Row& row) {
            const Line& line = m_lines[lines[index]];
            const Material& material = m_materials[line.key];
            row.rno = line.rno;
            row.storeId = m_sheet.storeId(line.store);
            row.matName = m_sheet.text(line.row, WorksheetModel::MatNameCol);
            row.matNo = material.listed ? material.matNo : QString();
            row.qty = line.qty;
            row.price = line.price;
        };
    };
    MatOrderBulk bulk(m_db, m_date, m_orderNo);
    m_procedure = AddName;
    m_silent = true;
    bulk.insert(inserts.size(), rowsOf(inserts));
    progress(60);
    m_procedure = UpdateName;
    m_silent = false;
    bulk.update(updates.size(), rowsOf(updates));
    progress(90);
}

// The store's progress is reported when the loop leaves it. Example: with 4 pairs, leaving store 2
// reports 30 + 60·2/4 = 60.
void DeliverySave::writeEachLine()
{
    // Line by line, each looked up again right before it is written, as the per-line save always
    // did: the database's own comparison decides which stored row is the line.
    SaveLookups lookups(m_db, m_date, m_orderNo);
    // One record is reused for every line, so MatNo and Remark are cleared explicitly to keep one
    // line's values from leaking into the next.
    MatOrderRec rec;
    rec.OrderDate = m_date;
    rec.OrderNo = m_orderNo;
    const int stores = m_sheet.storeCount();
    int store = 0;
    for (const Line& line : m_lines) {
        if (line.store != store) {
            if (store > 0)
                progress(30 + 60 * store / stores);
            store = line.store;
        }
        if (line.action == Action::KeepTheirs)
            continue;
        m_procedure = WriterName;
        m_silent = false;
        rec.StoreID = m_sheet.storeId(line.store);
        rec.MatName = m_sheet.text(line.row, WorksheetModel::MatNameCol);
        rec.Qty = line.qty;
        rec.Remark.clear();
        // The RNo comes from a fresh lookup, not from line.rno, so the row the database matches
        // now is the one written.
        rec.RNo = lookups.storedLine(rec.StoreID, rec.MatName).rno;
        // No stored row and a zero quantity: nothing to add.
        if (rec.RNo == 0 && rec.Qty == 0)
            continue;
        rec.MatPrice = line.price;
        double listPrice = 0;
        // The lookup fills rec.MatNo; the list price replaces the sheet's only when updatePrice is
        // set. An unlisted material is written with no MatNo.
        if (lookups.material(rec.MatName, rec.MatNo, listPrice)) {
            if (m_selection.updatePrice)
                rec.MatPrice = listPrice;
        } else {
            rec.MatNo.clear();
        }
        if (rec.RNo == 0) {
            m_procedure = AddName;
            m_silent = true;
            // Add failures are logged silently; the following upddate stamp runs under the writer
            // name and uses rec.RNo as the add left it.
            ADD_MATORDER(rec, m_db);
            m_procedure = WriterName;
            m_silent = false;
            m_db.execute(QStringLiteral("update matorder set upddate = ") +
                         DatabaseBehaviour::of(m_db).nowFunc() + QStringLiteral(" Where rno = ") +
                         NumText(rec.RNo));
        } else {
            m_procedure = UpdateName;
            // m_silent is still false from the start of this line, so update failures are logged
            // loudly.
            UPD_MATORDER(rec, m_db);
        }
    }
    progress(90);
}

// Each line reports one cell per row of its key in each column pair of its store. Example: a key
// on rows 3 and 9, for a store shown in two pairs, gives 4 cells with the same values.
void DeliverySave::describe(SaveResult& result) const
{
    const int stores = m_sheet.storeCount();
    QVector<QVector<int>> columnsOf(stores + 1);
    // Only first pairs are indexed, so columnsOf[k] lists every pair that shares store k.
    for (int k = 1; k <= stores; ++k)
        columnsOf[m_canonical[k]].append(WorksheetModel::sendCol(k));
    result.cells.reserve(m_lines.size());
    for (const Line& line : m_lines) {
        SaveResult::Cell cell;
        switch (line.action) {
        case Action::Insert:
        case Action::Update:
            cell.stored = true;
            cell.qty = line.qty;
            break;
        case Action::KeepTheirs:
            cell.stored = line.stored;
            cell.qty = line.storedQty;
            cell.theirs = true;
            break;
        // A line with no action reports not stored and quantity 0.
        case Action::None:
            break;
        }
        for (int col : columnsOf[line.store])
            for (int r : m_rowsOfKey[line.key]) {
                cell.row = r;
                cell.col = col;
                result.cells.append(cell);
            }
    }
}

// Stored lines are filtered by date, order number and the sheet's stores only, so rows for other
// stores are never read or locked.
QString DeliverySave::linesSql(const QString& columns) const
{
    const StoreColumns stores(m_sheet.storeIds(), m_texts.rule(TextComparison::Column::OrderStoreId));
    return QStringLiteral("select ") + columns + QStringLiteral(" from MATORDER Where OrderDate = ") +
           QuotDate(m_date) + QStringLiteral("   And OrderNo = ") + QuotStr(m_orderNo) +
           QStringLiteral("   And StoreID in ( ") + stores.inList() + QStringLiteral(" )");
}

// Returns true only when a trivial query on the connection fails; SQLite is never treated as lost.
bool DeliverySave::connectionLost()
{
    if (m_db.driverName() == QLatin1String("QSQLITE"))
        return false; // a file's commit either failed or was made: it answers
    try {
        m_db.openRecordSet(QStringLiteral("SELECT 1"));
        return false;
    } catch (const Failure&) {
        return true;
    }
}

// Reopens the connection; if that fails the outcome is Unknown. Rows are read in RNo order, so the
// first one per line is the oldest, as readStoredRows chose.
SaveResult::Status DeliverySave::outcomeOfLostCommit()
{
    // The connection died while COMMIT's answer was on its way: a new one looks at the lines.
    try {
        m_db.open();
    } catch (const Failure&) {
        return SaveResult::Status::Unknown;
    }
    const TextComparison::Rule& names = m_texts.rule(TextComparison::Column::OrderMaterialName);
    const StoreColumns columns(m_sheet.storeIds(), m_texts.rule(TextComparison::Column::OrderStoreId));
    struct Now {
        bool found = false;
        double qty = 0;
        double price = 0;
    };
    QHash<qint64, Now> now;
    RowStream rs(m_db, linesSql(QStringLiteral("StoreID , MatName , Qty , MatPrice , RNo")) +
                           QStringLiteral(" order by RNo"));
    while (rs.next()) {
        const int store = columns.first(rs.text(0));
        const int key = m_keyIndex.value(names.key(rs.text(1)), -1);
        if (store == 0 || key < 0)
            continue;
        // The store's first pair goes in the high 32 bits and the key in the low ones. Example:
        // pair 2, key 5 → (2 << 32) | 5.
        Now& line = now[qint64(m_canonical[store]) << 32 | quint32(key)];
        if (!line.found)
            line = Now{true, NumVal(rs.value(2)), NumVal(rs.value(3))};
    }
    // Saved if every written line now holds the meant quantity and price. Failed if every line
    // whose quantity or existence this save changed still looks as before. Anything else is
    // Unknown.
    bool asMeant = true;
    bool asBefore = true;
    for (const Line& line : m_lines) {
        if (line.action != Action::Insert && line.action != Action::Update)
            continue;
        const Now found = now.value(qint64(line.store) << 32 | quint32(line.key));
        const bool meant = found.found && found.qty == line.qty && found.price == line.price;
        // Updates that changed only the price cannot tell before from after, so they do not count
        // against asBefore.
        const bool changes = !line.stored || line.storedQty != line.qty;
        asMeant = asMeant && meant;
        if (changes)
            asBefore = asBefore && (line.stored ? found.found && found.qty == line.storedQty : !found.found);
    }
    if (asMeant)
        return SaveResult::Status::Saved;
    return asBefore ? SaveResult::Status::Failed : SaveResult::Status::Unknown;
}

// Store codes are deduplicated under the Store table's rule and fetched in one query. Any
// exception is logged silently and the conflicts are still returned.
void DeliverySave::nameStores(QList<SaveConflict>& conflicts)
{
    // Clerks know the stores by name; without one the code alone is shown, and the save goes on.
    try {
        const TextComparison::Rule& codes = m_texts.rule(TextComparison::Column::StoreId);
        QHash<QString, QString> names;
        QStringList literals;
        for (const SaveConflict& c : conflicts) {
            const QString key = codes.literalKey(c.storeId);
            if (!names.contains(key)) {
                names.insert(key, QString());
                literals << QuotStr(c.storeId);
            }
        }
        if (literals.isEmpty())
            return;
        const auto rs =
            m_db.openRecordSet(QStringLiteral("select StoreID , StoreName from Store Where StoreID in ( ") +
                               literals.join(QStringLiteral(" , ")) + QStringLiteral(" )"));
        for (; !rs->eof(); rs->moveNext())
            names.insert(codes.key(rs->text(0)), rs->shownText(1));
        for (SaveConflict& c : conflicts)
            c.storeName = names.value(codes.literalKey(c.storeId));
    } catch (...) {
        ErrLogSilent(WriterName);
    }
}

// Naming stores happens only after save has returned and its transaction has ended.
SaveResult DeliverySave::run()
{
    SaveResult result = save();
    // Looked up once the save lock is released: the names never hold up another clerk's save.
    if (result.status == SaveResult::Status::Conflicts)
        nameStores(result.conflicts);
    return result;
}

// Every exit returns a SaveResult. Failures inside the transaction are held in failure and logged
// only after the transaction's block has closed.
SaveResult DeliverySave::save()
{
    SaveResult result;
    try {
        Notifier* notifier = m_notifier;
        bool waited = false;
        // Marks that the save had to wait and shows the waiting text. The status is cleared once
        // the transaction is obtained.
        const auto waiting = [notifier, &waited] {
            waited = true;
            if (notifier) {
                notifier->setStatus(waitingText());
                notifier->progress(waitingText(), 0);
            }
        };
        // Every statement of the save waits for other connections as long as the save waits for
        // another save, and says so (SQLite; the server's waits are bounded by the transaction).
        DbConnection::BusyWait busy(m_db, m_options.lockTimeoutSeconds * 1000, waiting);
        // Outside the transaction: a probe the server refuses must not abort it.
        DatabaseBehaviour& database = DatabaseBehaviour::of(m_db);
        m_texts = database.texts();
        // A refused cell ends the save before any transaction is started.
        if (!collect(result)) {
            result.status = SaveResult::Status::Refused;
            return result;
        }
        // Bulk reading and writing needs both an in-memory text comparison and a database that
        // feeds rows in bulk; otherwise the per-line path runs.
        const bool setBased = m_texts.savesInMemory() && database.feedsRowsInBulk();
        const bool history = database.keepsDeliveryHistory();
        std::optional<ErrorInfo> failure;
        bool timedOut = false;
        bool committing = false;
        {
            // This block scopes the transaction, so it has ended before anything below logs or
            // probes.
            SaveTransaction transaction(m_db, m_options.lockTimeoutSeconds, waiting);
            if (waited && notifier)
                notifier->setStatus(QString());
            try {
                m_procedure = WriterName;
                m_silent = false;
                // Set-based, the lines are read as their locks are taken; line by line, only the
                // locks are wanted, counted on the server.
                bool storedRead = false;
                // claim reports whether the reader ran under the lock. If not, the lines are read
                // plainly below.
                if (setBased)
                    storedRead = transaction.claim(storedSql() + QStringLiteral(" FOR UPDATE"),
                                                   [this](const QString& sql) { readStored(sql); });
                else
                    transaction.claim(QStringLiteral("select count(*) from ( ") +
                                      linesSql(QStringLiteral("RNo")) +
                                      QStringLiteral(" FOR UPDATE ) claimed"));
                progress(10);
                if (setBased) {
                    if (!storedRead)
                        readStored(storedSql());
                    readMaterials();
                } else {
                    lookUpEachLine();
                }
                progress(30);
                // A conflict returns from inside the block without committing.
                if (!decide(result))
                    return result;
                if (setBased)
                    writeSetBased();
                else
                    writeEachLine();
                if (history) {
                    m_procedure = HistoryName;
                    m_silent = false;
                    const QVector<int> changed = changedLines();
                    deliveryhistory::record(
                        m_db, m_date, m_orderNo, changed.size(),
                        [&](qsizetype i) { return changeOf(m_lines[changed[i]]); }, UserID);
                }
                m_procedure = WriterName;
                m_silent = false;
                // PostgreSQL delivers a notification only when the transaction commits, so a
                // rolled-back save announces nothing.
                if (m_db.driverName() == QLatin1String("QPSQL")) {
                    // Heard by other clerks' windows when, and only if, the save commits.
                    m_db.openRecordSet(QStringLiteral("select pg_notify(") + QuotStr(DeliveryWatch::channel()) +
                                           QStringLiteral(" , ?)"),
                                       DeliveryWatch::payload(m_date, m_orderNo, UserID));
                }
                // Set just before commit, so a failure can be told to have come from the commit
                // itself.
                committing = true;
                transaction.commit();
            } catch (const Failure& lockFailure) {
                // A lock timeout becomes TimedOut and is not logged as a failure.
                timedOut = transaction.isLockTimeout(lockFailure);
                if (!timedOut)
                    failure = currentError();
            } catch (...) {
                failure = currentError();
            }
        }
        if (timedOut) {
            result.status = SaveResult::Status::TimedOut;
            result.timeoutSeconds = m_options.lockTimeoutSeconds;
            return result;
        }
        // The transaction and the lock are gone: a box may stand now without holding anyone up.
        if (failure) {
            // Only a failure during commit on a dropped connection leads to rechecking the lines
            // through a new connection.
            if (committing && connectionLost()) {
                result.status = outcomeOfLostCommit();
                result.commitAnswerLost = true;
                if (result.status == SaveResult::Status::Saved) {
                    // Committed: the trace keeps what happened, and the save is the save it was.
                    WriteLog(m_procedure + QStringLiteral(": ") + failure->description +
                             QStringLiteral(" (the lines were found committed)"));
                    describe(result);
                    progress(100);
                    return result;
                }
                // Failed or Unknown after a lost commit answer is logged silently;
                // commitAnswerLost tells the caller what happened.
                ErrLogSilent(m_procedure, *failure);
                return result;
            }
            // Silent logging applies while m_silent is set, that is, to failures in the insert
            // steps.
            if (m_silent)
                ErrLogSilent(m_procedure, *failure);
            else
                ErrLog(m_procedure, *failure);
            result.status = SaveResult::Status::Failed;
            return result;
        }
        describe(result);
        result.status = SaveResult::Status::Saved;
        progress(100);
        return result;
    } catch (const SaveTransaction::TimedOut& timedOut) {
        result.status = SaveResult::Status::TimedOut;
        result.timeoutSeconds = timedOut.seconds;
        return result;
    } catch (...) {
        ErrLog(WriterName);
        result.status = SaveResult::Status::Failed;
        return result;
    }
}
