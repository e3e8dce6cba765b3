/*
 * Presents the worksheet as a Qt table in which row 0 is the header and rows 1 to lastRow are view
 * rows 0 onward. It rests on three pieces of state: m_cells holds text, colours and shortages;
 * m_baseline holds what each delivery cell was built, stored and last saved as; m_undo holds the
 * edit steps, and its clean state marks a sheet with nothing to save. Rebuilds run inside a Build
 * scope, which holds back change signals and the clean check and turns the first change into a
 * single model reset. Clerk edits enter through applyEdits as one pushed command per step, while
 * the conflict and resolution maps hold the results of merging other clerks' saves.
 */
#include "worksheet/WorksheetModel.h"

#include "app/NumberText.h"
#include "worksheet/WorksheetEditCommand.h"
#include "worksheet/WorksheetEditRules.h"

#include <QFont>

#include <algorithm>
#include <memory>
#include <stdexcept>

// Only the outermost of nested Build scopes does the closing work.
WorksheetModel::Build::Build(WorksheetModel& model) : m_model(model), m_outer(model.m_building == 0)
{
    ++m_model.m_building;
}

WorksheetModel::Build::~Build()
{
    --m_model.m_building;
    if (!m_outer)
        return;
    // Runs the clean check that was held back during the build, then ends the reset that touch
    // began, if there was one.
    m_model.settleClean();
    if (m_model.m_resetting) {
        m_model.m_resetting = false;
        m_model.endResetModel();
    }
}

void WorksheetModel::touch()
{
    // The reset begins with the first change, so a build that changes nothing leaves views alone.
    if (m_building && !m_resetting) {
        m_resetting = true;
        beginResetModel();
        // Steps address cells by row and column: a new worksheet leaves nothing to go back to.
        m_undo.clear();
    }
}

WorksheetModel::WorksheetModel(QObject* parent) : QAbstractTableModel(parent) {}

void WorksheetModel::setHeader(const QStringList& stores)
{
    Build build(*this);
    // Inside the Build, touch starts the reset, so the new header and the dropped rows reach views
    // as one reset.
    touch();
    m_cells.setHeader(stores);
    dropRows();
}

void WorksheetModel::addColumn(const QString& text)
{
    touch();
    const int oldCols = cols();
    // Within a build the reset already covers the new column, so no insert signal is sent.
    const bool announce = m_building == 0;
    if (announce)
        beginInsertColumns(QModelIndex(), oldCols, oldCols);
    m_cells.addColumn(text);
    if (announce)
        endInsertColumns();
    m_undo.clear();
    settleClean();
}

// Returns the new row's number, which is lastRow before the call plus one; the baseline grows with
// it so that delivery-cell state stays aligned with rows.
int WorksheetModel::addMaterial(const QString& matNo, const QString& matName, const QString& unit, double price)
{
    touch();
    const int row = lastRow() + 1;
    const bool announce = m_building == 0;
    if (announce)
        beginInsertRows(QModelIndex(), row - 1, row - 1);
    m_cells.addMaterial(matNo, matName, unit, price);
    m_baseline.addRow();
    if (announce)
        endInsertRows();
    return row;
}

int WorksheetModel::addMaterial(const QString& matNo, const QString& matName, const QString& unit,
                                const QString& price)
{
    // The row is created with price 0, and the text is then written to the last column through
    // setText.
    const int row = addMaterial(matNo, matName, unit, 0.0);
    setText(row, cols() - 1, price);
    return row;
}

void WorksheetModel::clear()
{
    Build build(*this);
    touch();
    m_cells.clear();
    dropRows();
}

void WorksheetModel::dropRows()
{
    // Drops per-row state; settleClean does nothing while a Build is open, which leaves the check
    // to the end of the build.
    m_baseline.clear();
    m_conflicts.clear();
    m_resolutions.clear();
    settleClean();
}

void WorksheetModel::emitChanged(int row, int col)
{
    if (m_building)
        return;
    // Model row r is view row r - 1.
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i);
}

void WorksheetModel::emitRowsChanged(int firstRow, int lastRowChanged, int firstCol, int lastCol)
{
    // Skips during a build and on empty ranges, such as the range replay computes for an empty
    // step.
    if (m_building || firstRow > lastRowChanged || firstCol > lastCol)
        return;
    emit dataChanged(index(firstRow - 1, firstCol), index(lastRowChanged - 1, lastCol));
}

void WorksheetModel::written(int row, int col)
{
    m_baseline.noteWritten(row, col);
    settleClean();
}

void WorksheetModel::settleClean()
{
    // A build settles once, when it is done.
    if (m_building)
        return;
    // Clean exactly while every delivery cell holds what was last saved, however it got back
    // there: a step undone, or the saved value typed in again.
    if (m_baseline.unsavedCount() == 0)
        m_undo.setClean();
    else if (m_undo.isClean())
        m_undo.resetClean();
}

QString WorksheetModel::text(int row, int col) const
{
    return m_cells.text(row, col);
}

void WorksheetModel::setText(int row, int col, const QString& text)
{
    touch();
    m_cells.setText(row, col, text);
    // Row 0 is the header: it gets no baseline entry and announces a header change instead of a
    // cell change.
    if (row == 0) {
        if (!m_building)
            emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    written(row, col);
    emitChanged(row, col);
}

bool WorksheetModel::isEmpty(int row, int col) const
{
    return m_cells.isEmpty(row, col);
}

void WorksheetModel::setNumber(int row, int col, double value)
{
    touch();
    m_cells.setNumber(row, col, value);
    written(row, col);
    emitChanged(row, col);
}

int WorksheetModel::findMaterialRow(const QString& name) const
{
    return m_cells.findMaterialRow(name);
}

QColor WorksheetModel::cellFore(int row, int col) const
{
    return m_cells.fore(row, col);
}

void WorksheetModel::setCellFore(int row, int col, const QColor& color)
{
    touch();
    m_cells.setFore(row, col, color);
    emitChanged(row, col);
}

QColor WorksheetModel::cellBack(int row, int col) const
{
    return m_cells.back(row, col);
}

void WorksheetModel::setRowBack(int row, const QColor& color)
{
    touch();
    m_cells.setRowBack(row, color);
    emitRowsChanged(row, row, 0, cols() - 1);
}

void WorksheetModel::setColumnBack(int col, const QColor& color)
{
    touch();
    m_cells.setColumnBack(col, color);
    emitRowsChanged(1, lastRow(), col, col);
}

bool WorksheetModel::calcTotalQty(int row)
{
    touch();
    if (lastRow() < 1)
        return false;
    // A row below 1 totals every row, so calcTotalQty(0) recomputes rows 1 to lastRow; the result
    // is false only when the sheet has no rows.
    const int first = row >= 1 ? row : 1;
    const int last = row >= 1 ? row : lastRow();
    for (int r = first; r <= last; ++r)
        m_cells.totalRow(r);
    emitRowsChanged(first, last, TotalCol, TotalCol);
    return true;
}

double WorksheetModel::columnTotal(int col) const
{
    double total = 0;
    for (int r = 1; r <= lastRow(); ++r)
        total += number(r, col);
    return total;
}

WorksheetModel::ColumnRole WorksheetModel::columnRole(int col) const
{
    switch (col) {
    case MatNoCol: return ColumnRole::MatNo;
    case MatNameCol: return ColumnRole::MatName;
    case UnitCol: return ColumnRole::Unit;
    case TotalCol: return ColumnRole::Total;
    default: break;
    }
    // After the fixed columns come the price column and, after it, remark columns; the store
    // columns in between alternate, even columns for ordered and odd columns for delivery.
    if (col == priceCol())
        return ColumnRole::Price;
    if (col > priceCol())
        return ColumnRole::Remark;
    return col % 2 == 0 ? ColumnRole::Ordered : ColumnRole::Delivery;
}

void WorksheetModel::setStoreNames(const QHash<QString, QString>& names)
{
    m_storeNames = names;
    if (cols() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, cols() - 1);
}

void WorksheetModel::setRowShortage(int row, Shortage shortage)
{
    m_cells.setShortage(row, shortage);
    // Only the two short states set a background; any other value leaves the row's background as
    // it was.
    if (shortage == Shortage::Short)
        setRowBack(row, ShortBack);
    else if (shortage == Shortage::ShortAfterDelivery)
        setRowBack(row, ShortAfterBack);
}

WorksheetModel::Shortage WorksheetModel::rowShortage(int row) const
{
    return m_cells.shortage(row);
}

int WorksheetModel::shortageCount(Shortage shortage) const
{
    return m_cells.shortageCount(shortage);
}

bool WorksheetModel::hasOrders(int row) const
{
    // A row counts as ordered when any store's ordered quantity is nonzero.
    for (int k = 1; k <= storeCount(); ++k)
        if (number(row, qtyCol(k)) != 0)
            return true;
    return false;
}

bool WorksheetModel::matchesMaterial(int row, const QString& sought) const
{
    return text(row, MatNoCol).contains(sought, Qt::CaseInsensitive) ||
           text(row, MatNameCol).contains(sought, Qt::CaseInsensitive);
}

bool WorksheetModel::isEditable(int col) const
{
    return WorksheetEditRules::isEditable(col, cols());
}

QString WorksheetModel::editMessage(int row, int col, const QString& text) const
{
    return WorksheetEditRules::message(m_cells, row, col, text);
}

QString WorksheetModel::cellName(int row, int col) const
{
    return m_cells.cellName(row, col);
}

void WorksheetModel::setStored(int row, int col, double qty)
{
    m_baseline.setStored(row, col, qty);
}

void WorksheetModel::markBuilt(const QString& date, const QString& orderNo, bool baseKnown)
{
    m_baseline.markBuilt(date, orderNo, baseKnown);
    // Conflicts and resolutions belong to the previous base, so a new build drops them.
    m_conflicts.clear();
    m_resolutions.clear();
    settleClean();
}

void WorksheetModel::setOrigin(int row, int col, const Origin& origin)
{
    // Origins are not shown: no change signal.
    m_baseline.setOrigin(row, col, origin);
}

QList<WorksheetModel::CellRef> WorksheetModel::editedCells() const
{
    return m_baseline.editedCells();
}

WorksheetModel::Content WorksheetModel::content(int row, int col) const
{
    return m_cells.content(row, col);
}

// Turns a list of cell texts into one undo step. Each cell must be a delivery cell the baseline
// covers; otherwise std::out_of_range is thrown while the loop has only read cells, before
// anything is pushed.
QList<WorksheetModel::Change> WorksheetModel::applyEdits(const QList<CellText>& edits, EditSource source)
{
    const bool allocated = source == EditSource::Allocation;
    QList<Change> changes;
    changes.reserve(edits.size());
    for (const CellText& edit : edits) {
        if (!m_baseline.covers(edit.row, edit.col))
            throw std::out_of_range("worksheet delivery cell");
        // An edit that carries a number uses it as is; otherwise its text is parsed into cell
        // content.
        const Content after = edit.number ? Content{WorksheetCells::Number, *edit.number, QString()}
                                          : WorksheetCells::contentOf(edit.text);
        const Change change{
            edit.row, edit.col, content(edit.row, edit.col), after, isAllocated(edit.row, edit.col),
            allocated};
        // A cell that already holds the value with the same allocation flag is left out, so an
        // edit list that changes nothing pushes no step and emits nothing.
        if (change.after != change.before || change.allocatedBefore != allocated)
            changes.append(change);
    }
    if (changes.isEmpty())
        return changes;
    // Pushed, the command takes the step (its redo); the stack owns it from then on.
    m_undo.push(std::make_unique<WorksheetEditCommand>(*this, changes).release());
    settleClean();
    // WorksheetHistory records the step from this signal.
    emit edited(changes);
    return changes;
}

// Writes each change's before or after content and allocation flag and notes each cell as written
// for the baseline; it neither pushes a step nor emits edited.
void WorksheetModel::replay(const QList<Change>& changes, bool forward)
{
    // first starts past the last row and last starts at 0, so an empty change list leaves first
    // greater than last and no signal is sent.
    int first = lastRow() + 1;
    int last = 0;
    // Each row is totalled once, after all of its cells: a step may hold every cell of a row.
    QList<int> rows;
    for (const Change& change : changes) {
        m_cells.setContent(change.row, change.col, forward ? change.after : change.before);
        m_baseline.setAllocated(change.row, change.col,
                                forward ? change.allocatedAfter : change.allocatedBefore);
        m_baseline.noteWritten(change.row, change.col);
        if (rows.isEmpty() || rows.constLast() != change.row)
            rows.append(change.row);
        first = std::min(first, change.row);
        last = std::max(last, change.row);
    }
    // While the list is built, only consecutive repeats are dropped; sort and unique remove the
    // rest, so rows 3, 5, 3 become 3, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        m_cells.totalRow(row);
    // The signal covers every column from TotalCol onward in the rows touched.
    emitRowsChanged(first, last, TotalCol, cols() - 1);
}

WorksheetModel::UndoOutcome WorksheetModel::undo(int* cells)
{
    return step(false, cells);
}

WorksheetModel::UndoOutcome WorksheetModel::redo(int* cells)
{
    return step(true, cells);
}

WorksheetModel::UndoOutcome WorksheetModel::step(bool forward, int* cells)
{
    if (forward ? !m_undo.canRedo() : !m_undo.canUndo())
        return UndoOutcome::Nothing;
    // Only this model pushes onto its stack, and only edit commands.
    const auto* command = static_cast<const WorksheetEditCommand*>(
        m_undo.command(forward ? m_undo.index() : m_undo.index() - 1));
    // The command must find its cells as the opposite direction left them; if they were changed
    // another way, the whole stack is cleared and nothing is replayed.
    if (!command->holds(!forward)) {
        m_undo.clear();
        settleClean();
        return UndoOutcome::CellsChanged;
    }
    if (cells)
        *cells = command->cellCount();
    if (forward)
        m_undo.redo();
    else
        m_undo.undo();
    settleClean();
    return UndoOutcome::Done;
}

bool WorksheetModel::isUnsaved(int row, int col) const
{
    // A clean stack means nothing is unsaved, whatever the baseline holds for each cell.
    return !m_undo.isClean() && m_baseline.isUnsaved(row, col);
}

bool WorksheetModel::rowHasUnsavedEdits(int row) const
{
    if (m_undo.isClean())
        return false;
    for (int k = 1; k <= storeCount(); ++k)
        if (m_baseline.isUnsaved(row, sendCol(k)))
            return true;
    return false;
}

void WorksheetModel::markSaved()
{
    m_baseline.markSaved();
    // What the clerk settled is in the saved lines and their history now.
    m_conflicts.clear();
    m_resolutions.clear();
    m_undo.setClean();
    // Emits for every delivery cell so that bold fonts, edited flags and tooltips go away.
    emitDeliveryCellsChanged();
}

void WorksheetModel::emitDeliveryCellsChanged()
{
    // There is nothing to signal when the sheet has no stores.
    if (storeCount() > 0)
        emitRowsChanged(1, lastRow(), sendCol(1), sendCol(storeCount()));
}

int WorksheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lastRow();
}

int WorksheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols();
}

QVariant WorksheetModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row() + 1;
    const int col = index.column();
    if (!m_cells.contains(row, col))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return text(row, col);
    case Qt::ForegroundRole: {
        const QColor fore = m_cells.fore(row, col);
        return fore.isValid() ? QVariant(fore) : QVariant();
    }
    case Qt::BackgroundRole: {
        // A conflict's colour overrides the cell's own background.
        if (!m_conflicts.isEmpty() && m_conflicts.contains(cellKey(row, col)))
            return QVariant(WorksheetPalette::Conflict);
        const QColor back = m_cells.back(row, col);
        return back.isValid() ? QVariant(back) : QVariant();
    }
    case Qt::TextAlignmentRole:
        // Columns up to UnitCol are left-aligned, the remark column keeps the default, and all
        // others are right-aligned.
        if (col <= UnitCol)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (col == remarkCol())
            return QVariant();
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // EditedRole and the bold font both follow isUnsaved.
    case EditedRole: return isUnsaved(row, col);
    case Qt::FontRole: {
        if (!isUnsaved(row, col))
            return QVariant();
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::ToolTipRole: {
        // The conflict tooltip, which shows the other save's value and this cell's value, comes
        // before the unsaved tooltip.
        if (const std::optional<Theirs> theirs = conflict(row, col))
            return QStringLiteral("與其他人的存檔衝突: 對方存為 %1, 這裡是 %2; 右鍵選擇保留哪一個")
                .arg(theirs->stored ? NumText(theirs->qty) : QStringLiteral("空白"),
                     isEmpty(row, col) ? QStringLiteral("空白") : NumText(number(row, col)));
        const std::optional<WorksheetBaseline::Saved> saved = m_baseline.saved(row, col);
        // The unsaved tooltip needs a saved value from the baseline and a cell that is unsaved.
        if (!saved || !isUnsaved(row, col))
            return QVariant();
        const QString was = saved->empty ? QStringLiteral("空白") : NumText(saved->value);
        return QStringLiteral("已修改, 尚未存檔 (原為 %1)").arg(was);
    }
    default: return QVariant();
    }
}

QVariant WorksheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Vertical headers count rows from 1.
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    }
    if (section < 0 || section >= cols())
        return QVariant();
    if (role == Qt::DisplayRole)
        return text(0, section);
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignCenter);
    if (role == Qt::ToolTipRole) {
        // Uses the same mapping from column to store as the editing commands; sections outside the
        // store pairs get no tooltip.
        const int store = (section - 2) / 2;
        if (section < qtyCol(1) || section > sendCol(storeCount()))
            return QVariant();
        const QString id = storeId(store);
        const QString name = m_storeNames.value(id);
        const QString shown = name.isEmpty() ? id : id + QLatin1Char(' ') + name;
        // Even sections are ordered columns; delivery columns get a suffix.
        return section % 2 == 0 ? shown : shown + QStringLiteral(" 配送");
    }
    return QVariant();
}

Qt::ItemFlags WorksheetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && isEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool WorksheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !isEditable(index.column()))
        return false;
    const QString typed = value.toString();
    const int row = index.row() + 1;
    // A nonempty message from the edit rules refuses the value; the view is told through
    // editRefused, and the cell stays as it was.
    const QString refusal = editMessage(row, index.column(), typed);
    if (!refusal.isEmpty()) {
        emit editRefused(row, index.column(), refusal);
        return false;
    }
    // Accepted text becomes a one-cell step; true is returned even when the cell already held that
    // value and no step was pushed.
    applyEdits({{row, index.column(), typed}});
    return true;
}

QStringList WorksheetModel::storeIds() const
{
    QStringList ids;
    for (int k = 1; k <= storeCount(); ++k)
        ids << storeId(k);
    return ids;
}

void WorksheetModel::markCellSaved(int row, int col)
{
    m_baseline.markCellSaved(row, col);
    settleClean();
    emitChanged(row, col);
}

void WorksheetModel::setConflict(int row, int col, const Theirs& theirs)
{
    // Only delivery cells the baseline covers can be marked, and a new conflict drops any earlier
    // resolution of the cell.
    if (!m_baseline.covers(row, col))
        return;
    m_conflicts.insert(cellKey(row, col), theirs);
    m_resolutions.remove(cellKey(row, col));
    emitChanged(row, col);
}

std::optional<WorksheetModel::Theirs> WorksheetModel::conflict(int row, int col) const
{
    const auto found = m_conflicts.constFind(cellKey(row, col));
    return found == m_conflicts.constEnd() ? std::nullopt : std::optional<Theirs>(found.value());
}

QList<WorksheetModel::CellRef> WorksheetModel::conflictCells() const
{
    QList<CellRef> cells;
    cells.reserve(m_conflicts.size());
    for (auto it = m_conflicts.constBegin(); it != m_conflicts.constEnd(); ++it)
        cells.append({int(it.key() >> 32), int(quint32(it.key()))});
    // The hash keeps no order, so cells are sorted by row, then by column.
    std::sort(cells.begin(), cells.end(),
              [](const CellRef& a, const CellRef& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    return cells;
}

void WorksheetModel::showStoredLine(int row, int col, bool stored, double qty)
{
    // A stored 0 shows as an empty cell in the default colour, the same as no line at all.
    if (stored && qty != 0) {
        setNumber(row, col, qty);
        setCellFore(row, col, SavedFore);
    } else {
        setText(row, col, QString());
        setCellFore(row, col, QColor());
    }
    calcTotalQty(row);
}

bool WorksheetModel::resolveConflict(int row, int col, Resolution resolution)
{
    const std::optional<Theirs> theirs = conflict(row, col);
    // Returns false when the cell has no conflict; otherwise the conflict is removed, and in both
    // branches the origin takes their line.
    if (!theirs)
        return false;
    const qint64 key = cellKey(row, col);
    m_conflicts.remove(key);
    Origin origin = m_baseline.origin(row, col);
    origin.stored = theirs->stored;
    origin.storedQty = theirs->qty;
    if (resolution == Resolution::KeepTheirs) {
        // As a save that kept their line leaves the cell: the line as it is, nothing to save.
        showStoredLine(row, col, theirs->stored, theirs->qty);
        origin.builtEmpty = isEmpty(row, col);
        origin.built = number(row, col);
        m_baseline.setOrigin(row, col, origin);
        markCellSaved(row, col);
    } else {
        // Built from the line as it is now, so the save writes the clerk's value over it.
        m_baseline.setOrigin(row, col, origin);
        // Signalled so that the conflict background goes away.
        emitChanged(row, col);
    }
    // The choice is kept until a build, a save, a new conflict on the cell or dropped rows clear
    // it.
    m_resolutions.insert(key, resolution);
    return true;
}

std::optional<WorksheetModel::Resolution> WorksheetModel::resolution(int row, int col) const
{
    // Returns nullopt unless the cell's conflict was resolved since the last build, save or new
    // conflict on it.
    const auto found = m_resolutions.constFind(cellKey(row, col));
    return found == m_resolutions.constEnd() ? std::nullopt : std::optional<Resolution>(found.value());
}
