#include "worksheet/WorksheetModel.h"

#include "app/NumberText.h"
#include "worksheet/QuantityLimits.h"

#include <QFont>

#include <algorithm>
#include <cmath>
#include <stdexcept>

const QColor WorksheetModel::PriceBack = QColor(255, 255, 0);
const QColor WorksheetModel::SavedFore = QColor(0, 0, 255);
const QColor WorksheetModel::OrderedBack = QColor(224, 224, 224);
const QColor WorksheetModel::ShortBack = QColor(255, 0, 0);
const QColor WorksheetModel::ShortAfterBack = QColor(255, 0, 255);

WorksheetModel::Build::Build(WorksheetModel& model) : m_model(model), m_outer(model.m_building == 0)
{
    ++m_model.m_building;
}

WorksheetModel::Build::~Build()
{
    --m_model.m_building;
    if (m_outer && m_model.m_resetting) {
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
    }
}

WorksheetModel::WorksheetModel(QObject* parent) : QAbstractTableModel(parent), m_palette{QColor()} {}

void WorksheetModel::setHeader(const QStringList& stores)
{
    Build build(*this);
    touch();
    m_header = QStringList{QStringLiteral("編號"), QStringLiteral("名稱"), QStringLiteral("單位"), QStringLiteral("合計")};
    for (const QString& store : stores)
        m_header << store << QStringLiteral("配送");
    m_header << QStringLiteral("單價");
    m_storeCount = static_cast<int>(stores.size());
    dropRows();
}

void WorksheetModel::addColumn(const QString& text)
{
    touch();
    const int oldCols = cols();
    const bool announce = m_building == 0;
    if (announce)
        beginInsertColumns(QModelIndex(), oldCols, oldCols);
    m_header << text;
    // Re-lay the cells one column wider; typed texts move with their cells (keys are row and column).
    QVector<Cell> cells(qsizetype(lastRow()) * cols());
    for (int r = 0; r < lastRow(); ++r)
        for (int c = 0; c < oldCols; ++c)
            cells[qsizetype(r) * cols() + c] = m_cells[qsizetype(r) * oldCols + c];
    m_cells.swap(cells);
    if (announce)
        endInsertColumns();
}

int WorksheetModel::addMaterial(const QString& matNo, const QString& matName, const QString& unit, double price)
{
    touch();
    const int row = lastRow() + 1;
    const bool announce = m_building == 0;
    if (announce)
        beginInsertRows(QModelIndex(), row - 1, row - 1);
    m_texts.append(Texts{matNo, matName, unit, QString()});
    m_cells.resize(m_cells.size() + cols());
    m_origins.resize(m_origins.size() + m_storeCount);
    m_saved.resize(m_saved.size() + m_storeCount);
    m_shortage.append(Shortage::None);
    Cell& priceCell = m_cells[qsizetype(row - 1) * cols() + cols() - 1];
    priceCell.kind = Number;
    priceCell.value = price;
    if (!m_firstRowOfName.contains(matName))
        m_firstRowOfName.insert(matName, row);
    if (announce)
        endInsertRows();
    return row;
}

int WorksheetModel::addMaterial(const QString& matNo, const QString& matName, const QString& unit,
                                const QString& price)
{
    const int row = addMaterial(matNo, matName, unit, 0.0);
    setText(row, cols() - 1, price);
    return row;
}

void WorksheetModel::clear()
{
    Build build(*this);
    touch();
    m_header.clear();
    m_storeCount = 0;
    dropRows();
}

void WorksheetModel::dropRows()
{
    m_texts.clear();
    m_cells.clear();
    m_typed.clear();
    m_origins.clear();
    m_saved.clear();
    m_shortage.clear();
    m_firstRowOfName.clear();
    m_builtDate.clear();
    m_builtOrderNo.clear();
    m_baseKnown = true;
}

const WorksheetModel::Cell* WorksheetModel::cellAt(int row, int col) const
{
    if (!inRange(row, col))
        return nullptr;
    return &m_cells[qsizetype(row - 1) * cols() + col];
}

WorksheetModel::Cell& WorksheetModel::cell(int row, int col)
{
    if (!inRange(row, col))
        throw std::out_of_range("worksheet cell");
    return m_cells[qsizetype(row - 1) * cols() + col];
}

const QString* WorksheetModel::textOf(int row, int col) const
{
    if (!inRange(row, col))
        return nullptr;
    const Texts& t = m_texts[row - 1];
    switch (col) {
    case MatNoCol: return &t.matNo;
    case MatNameCol: return &t.matName;
    case UnitCol: return &t.unit;
    default: return col == remarkCol() ? &t.remark : nullptr;
    }
}

QString* WorksheetModel::textOf(int row, int col)
{
    return const_cast<QString*>(static_cast<const WorksheetModel*>(this)->textOf(row, col));
}

quint16 WorksheetModel::paletteIndex(const QColor& color)
{
    if (!color.isValid())
        return 0;
    const qsizetype found = m_palette.indexOf(color);
    if (found > 0)
        return static_cast<quint16>(found);
    if (m_palette.size() > 0xFFFF)
        throw std::length_error("worksheet colours");
    m_palette.append(color);
    return static_cast<quint16>(m_palette.size() - 1);
}

QColor WorksheetModel::paletteColor(quint16 index) const
{
    return m_palette.value(index);
}

int WorksheetModel::storeOf(int col) const
{
    if (col < sendCol(1) || col > sendCol(m_storeCount) || col % 2 == 0)
        return 0;
    return (col - 3) / 2;
}

qsizetype WorksheetModel::storeIndex(int row, int col) const
{
    const int store = storeOf(col);
    if (store == 0 || row < 1 || row > lastRow())
        return -1;
    return qsizetype(row - 1) * m_storeCount + store - 1;
}

const WorksheetModel::Origin* WorksheetModel::originAt(int row, int col) const
{
    const qsizetype i = storeIndex(row, col);
    return i < 0 ? nullptr : &m_origins[i];
}

const WorksheetModel::Saved* WorksheetModel::savedAt(int row, int col) const
{
    const qsizetype i = storeIndex(row, col);
    return i < 0 ? nullptr : &m_saved[i];
}

WorksheetModel::Saved& WorksheetModel::savedOf(int row, int col)
{
    const qsizetype i = storeIndex(row, col);
    if (i < 0)
        throw std::out_of_range("worksheet delivery cell");
    return m_saved[i];
}

WorksheetModel::Origin& WorksheetModel::originOf(int row, int col)
{
    const Origin* o = originAt(row, col);
    if (!o)
        throw std::out_of_range("worksheet delivery cell");
    return const_cast<Origin&>(*o);
}

void WorksheetModel::emitChanged(int row, int col)
{
    if (m_building)
        return;
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i);
}

void WorksheetModel::emitRowsChanged(int firstRow, int lastRowChanged, int firstCol, int lastCol)
{
    if (m_building || firstRow > lastRowChanged || firstCol > lastCol)
        return;
    emit dataChanged(index(firstRow - 1, firstCol), index(lastRowChanged - 1, lastCol));
}

QString WorksheetModel::text(int row, int col) const
{
    if (row == 0)
        return col >= 0 && col < cols() ? m_header[col] : QString();
    if (const QString* t = textOf(row, col))
        return *t;
    const Cell* c = cellAt(row, col);
    if (!c)
        return QString();
    switch (c->kind) {
    case Empty: return QString();
    case Number: return NumText(c->value);
    case Typed:
    case Text: return m_typed.value(key(row, col));
    }
    return QString();
}

void WorksheetModel::setText(int row, int col, const QString& text)
{
    touch();
    assignText(row, col, text);
    if (row != 0)
        emitChanged(row, col);
}

void WorksheetModel::assignText(int row, int col, const QString& text)
{
    if (row == 0) {
        m_header[col] = text;
        if (!m_building)
            emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    if (QString* t = textOf(row, col)) {
        *t = text;
    } else {
        Cell& c = cell(row, col);
        m_typed.remove(key(row, col));
        if (text.isEmpty()) {
            c.kind = Empty;
            c.value = 0;
        } else if (IsNumber(text)) {
            c.value = NumVal(text);
            c.kind = Number;
            if (text != NumText(c.value)) {
                c.kind = Typed;
                m_typed.insert(key(row, col), text);
            }
        } else {
            c.kind = Text;
            c.value = 0;
            m_typed.insert(key(row, col), text);
        }
    }
}

double WorksheetModel::number(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    if (!c)
        return 0;
    if (const QString* t = textOf(row, col))
        return NumVal(*t);
    return c->value;
}

bool WorksheetModel::isEmpty(int row, int col) const
{
    if (const QString* t = textOf(row, col))
        return t->isEmpty();
    const Cell* c = cellAt(row, col);
    return !c || c->kind == Empty;
}

void WorksheetModel::setNumber(int row, int col, double value)
{
    touch();
    Cell& c = cell(row, col);
    if (c.kind == Typed || c.kind == Text)
        m_typed.remove(key(row, col));
    c.kind = Number;
    c.value = value;
    emitChanged(row, col);
}

int WorksheetModel::findMaterialRow(const QString& name) const
{
    return m_firstRowOfName.value(name, -1);
}

QColor WorksheetModel::cellFore(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    return c ? paletteColor(c->fore) : QColor();
}

void WorksheetModel::setCellFore(int row, int col, const QColor& color)
{
    touch();
    cell(row, col).fore = paletteIndex(color);
    emitChanged(row, col);
}

QColor WorksheetModel::cellBack(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    return c ? paletteColor(c->back) : QColor();
}

void WorksheetModel::setRowBack(int row, const QColor& color)
{
    touch();
    const quint16 back = paletteIndex(color);
    for (int c = 0; c < cols(); ++c)
        cell(row, c).back = back;
    emitRowsChanged(row, row, 0, cols() - 1);
}

void WorksheetModel::setColumnBack(int col, const QColor& color)
{
    touch();
    const quint16 back = paletteIndex(color);
    for (int r = 1; r <= lastRow(); ++r)
        cell(r, col).back = back;
    emitRowsChanged(1, lastRow(), col, col);
}

bool WorksheetModel::calcTotalQty(int row)
{
    touch();
    if (lastRow() < 1)
        return false;
    const int first = row >= 1 ? row : 1;
    const int last = row >= 1 ? row : lastRow();
    for (int r = first; r <= last; ++r)
        totalRow(r);
    emitRowsChanged(first, last, TotalCol, TotalCol);
    return true;
}

void WorksheetModel::totalRow(int row)
{
    double total = 0;
    for (int k = 1; k <= m_storeCount; ++k)
        total += number(row, sendCol(k));
    Cell& c = cell(row, TotalCol);
    if (c.kind == Typed || c.kind == Text)
        m_typed.remove(key(row, TotalCol));
    c.kind = Number;
    c.value = total;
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
    if (row < 1 || row > lastRow())
        throw std::out_of_range("worksheet row");
    m_shortage[row - 1] = shortage;
    if (shortage == Shortage::Short)
        setRowBack(row, ShortBack);
    else if (shortage == Shortage::ShortAfterDelivery)
        setRowBack(row, ShortAfterBack);
}

WorksheetModel::Shortage WorksheetModel::rowShortage(int row) const
{
    return row >= 1 && row <= lastRow() ? m_shortage[row - 1] : Shortage::None;
}

int WorksheetModel::shortageCount(Shortage shortage) const
{
    return static_cast<int>(std::count(m_shortage.cbegin(), m_shortage.cend(), shortage));
}

bool WorksheetModel::hasOrders(int row) const
{
    for (int k = 1; k <= m_storeCount; ++k)
        if (number(row, qtyCol(k)) != 0)
            return true;
    return false;
}

bool WorksheetModel::matchesMaterial(int row, const QString& sought) const
{
    return text(row, MatNoCol).contains(sought, Qt::CaseInsensitive) ||
           text(row, MatNameCol).contains(sought, Qt::CaseInsensitive);
}

bool WorksheetModel::isEditable(int col, int columnCount)
{
    if (col >= 4 && col % 2 == 0 && col != columnCount - 1)
        return false;
    if (col < 4)
        return false;
    return col != columnCount - 1;
}

QString WorksheetModel::editRefusal(int col, const QString& text)
{
    if (col < 4)
        return QString();
    const QString typed = text.trimmed().toUpper();
    if (!IsNumber(typed))
        return QStringLiteral("必需為數字");
    // On the digits typed: as a double, 1e-400 would pass as 0 and 12.00000000000000001 as 12.
    return QuantityLimits::qtyTextProblem(typed);
}

QString WorksheetModel::editMessage(int row, int col, const QString& text) const
{
    const QString refusal = editRefusal(col, text);
    if (refusal.isEmpty() || refusal == QStringLiteral("必需為數字"))
        return refusal;
    return cellName(row, col) + QStringLiteral(": ") + refusal;
}

QString WorksheetModel::cellName(int row, int col) const
{
    const QString heading = text(0, col);
    const int store = storeOf(col);
    const QString column = store > 0 ? storeId(store) + QLatin1Char(' ') + heading : heading;
    return text(row, MatNameCol) + QLatin1Char(' ') + column;
}

void WorksheetModel::setStored(int row, int col, double qty)
{
    Origin& o = originOf(row, col);
    o.stored = true;
    o.storedQty = qty;
}

void WorksheetModel::markBuilt(const QString& date, const QString& orderNo, bool baseKnown)
{
    m_builtDate = date;
    m_builtOrderNo = orderNo;
    m_baseKnown = baseKnown;
    for (int r = 1; r <= lastRow(); ++r)
        for (int k = 1; k <= m_storeCount; ++k) {
            Origin& o = originOf(r, sendCol(k));
            o.builtEmpty = isEmpty(r, sendCol(k));
            o.built = number(r, sendCol(k));
            savedOf(r, sendCol(k)) = Saved{o.builtEmpty, o.built, false};
        }
}

WorksheetModel::Origin WorksheetModel::origin(int row, int col) const
{
    const Origin* o = originAt(row, col);
    return o ? *o : Origin();
}

void WorksheetModel::setOrigin(int row, int col, const Origin& origin)
{
    // Origins are not shown: no change signal.
    originOf(row, col) = origin;
}

bool WorksheetModel::differs(int row, int col, bool empty, double value) const
{
    const bool nowEmpty = isEmpty(row, col);
    return nowEmpty != empty || (!nowEmpty && number(row, col) != value);
}

bool WorksheetModel::isEdited(int row, int col) const
{
    const Origin* o = originAt(row, col);
    return o && differs(row, col, o->builtEmpty, o->built);
}

QList<WorksheetModel::CellRef> WorksheetModel::editedCells() const
{
    QList<CellRef> cells;
    for (int r = 1; r <= lastRow(); ++r)
        for (int k = 1; k <= m_storeCount; ++k)
            if (isEdited(r, sendCol(k)))
                cells.append({r, sendCol(k)});
    return cells;
}

WorksheetModel::Content WorksheetModel::content(int row, int col) const
{
    const Cell* c = cellAt(row, col);
    if (!c)
        return Content();
    Content content{static_cast<quint8>(c->kind), c->value, QString()};
    if (c->kind == Typed || c->kind == Text)
        content.typed = m_typed.value(key(row, col));
    return content;
}

void WorksheetModel::setContent(int row, int col, const Content& content)
{
    Cell& c = cell(row, col);
    c.kind = static_cast<Kind>(content.kind);
    c.value = content.value;
    if (c.kind == Typed || c.kind == Text)
        m_typed.insert(key(row, col), content.typed);
    else
        m_typed.remove(key(row, col));
}

QList<WorksheetModel::Change> WorksheetModel::applyEdits(const QList<CellText>& edits, EditSource source)
{
    QList<Change> changes;
    const bool allocated = source == EditSource::Allocation;
    int first = lastRow() + 1;
    int last = 0;
    for (const CellText& edit : edits) {
        Saved& saved = savedOf(edit.row, edit.col);
        Change change{edit.row, edit.col, content(edit.row, edit.col), Content(), saved.allocated, allocated};
        if (edit.number)
            setContent(edit.row, edit.col, Content{Number, *edit.number, QString()});
        else
            assignText(edit.row, edit.col, edit.text);
        change.after = content(edit.row, edit.col);
        saved.allocated = allocated;
        if (change.after == change.before && change.allocatedBefore == allocated)
            continue;
        totalRow(edit.row);
        first = std::min(first, edit.row);
        last = std::max(last, edit.row);
        changes.append(change);
    }
    emitRowsChanged(first, last, TotalCol, cols() - 1);
    if (!changes.isEmpty())
        emit edited(changes);
    return changes;
}

void WorksheetModel::replay(const QList<Change>& changes, bool forward)
{
    int first = lastRow() + 1;
    int last = 0;
    for (const Change& change : changes) {
        setContent(change.row, change.col, forward ? change.after : change.before);
        savedOf(change.row, change.col).allocated = forward ? change.allocatedAfter : change.allocatedBefore;
        totalRow(change.row);
        first = std::min(first, change.row);
        last = std::max(last, change.row);
    }
    emitRowsChanged(first, last, TotalCol, cols() - 1);
}

bool WorksheetModel::isAllocated(int row, int col) const
{
    const Saved* saved = savedAt(row, col);
    return saved && saved->allocated;
}

bool WorksheetModel::isUnsaved(int row, int col) const
{
    const Saved* saved = savedAt(row, col);
    return saved && differs(row, col, saved->empty, saved->value);
}

bool WorksheetModel::rowHasUnsavedEdits(int row) const
{
    for (int k = 1; k <= m_storeCount; ++k)
        if (isUnsaved(row, sendCol(k)))
            return true;
    return false;
}

bool WorksheetModel::hasUnsavedEdits() const
{
    for (int r = 1; r <= lastRow(); ++r)
        if (rowHasUnsavedEdits(r))
            return true;
    return false;
}

void WorksheetModel::markSaved()
{
    for (int r = 1; r <= lastRow(); ++r)
        for (int k = 1; k <= m_storeCount; ++k) {
            Saved& saved = savedOf(r, sendCol(k));
            saved.empty = isEmpty(r, sendCol(k));
            saved.value = number(r, sendCol(k));
        }
    emitDeliveryCellsChanged();
}

void WorksheetModel::emitDeliveryCellsChanged()
{
    if (m_storeCount > 0)
        emitRowsChanged(1, lastRow(), sendCol(1), sendCol(m_storeCount));
}

QString WorksheetModel::widthSample(int col) const
{
    if (col < 0 || col >= cols())
        return QString();
    QString widest;
    if (!isNumberCol(col)) {
        // Characters of the wide scripts take about two digits' room.
        auto weight = [](const QString& s) {
            int w = 0;
            for (const QChar c : s)
                w += c.unicode() >= 0x1100 ? 2 : 1;
            return w;
        };
        int best = -1;
        for (int r = 1; r <= lastRow(); ++r) {
            const QString* t = textOf(r, col);
            if (t && weight(*t) > best) {
                best = weight(*t);
                widest = *t;
            }
        }
        return widest;
    }
    // Numbers: as many digits as the largest needs, the decimals the values use, a sign if any.
    double largest = 0;
    int decimals = 0;
    bool negative = false;
    int typedWidth = 0;
    for (int r = 1; r <= lastRow(); ++r) {
        const Cell& c = m_cells[qsizetype(r - 1) * cols() + col];
        if (c.kind == Typed || c.kind == Text) {
            typedWidth = std::max(typedWidth, int(m_typed.value(key(r, col)).size()));
            continue;
        }
        if (c.kind != Number)
            continue;
        largest = std::max(largest, std::fabs(c.value));
        negative = negative || c.value < 0;
        double scaled = std::fabs(c.value);
        int d = 0;
        while (d < 6 && std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled)) {
            scaled *= 10;
            ++d;
        }
        decimals = std::max(decimals, d);
    }
    const int digits = largest >= 1 ? int(std::floor(std::log10(largest))) + 1 : 1;
    widest = (negative ? QStringLiteral("-") : QString()) + QString(std::min(digits, 16), QLatin1Char('0'));
    if (decimals > 0)
        widest += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    if (typedWidth > widest.size())
        widest = QString(typedWidth, QLatin1Char('0'));
    return widest;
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
    const Cell* c = cellAt(row, col);
    if (!c)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return text(row, col);
    case Qt::ForegroundRole: return c->fore ? QVariant(paletteColor(c->fore)) : QVariant();
    case Qt::BackgroundRole: return c->back ? QVariant(paletteColor(c->back)) : QVariant();
    case Qt::TextAlignmentRole:
        if (col <= UnitCol)
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        if (col == remarkCol())
            return QVariant();
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case EditedRole: return isUnsaved(row, col);
    case Qt::FontRole: {
        if (!isUnsaved(row, col))
            return QVariant();
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::ToolTipRole: {
        const Saved* saved = savedAt(row, col);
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
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    }
    if (section < 0 || section >= cols())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_header[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignCenter);
    if (role == Qt::ToolTipRole) {
        const int store = (section - 2) / 2;
        if (section < qtyCol(1) || section > sendCol(m_storeCount))
            return QVariant();
        const QString id = storeId(store);
        const QString name = m_storeNames.value(id);
        const QString shown = name.isEmpty() ? id : id + QLatin1Char(' ') + name;
        return section % 2 == 0 ? shown : shown + QStringLiteral(" 配送");
    }
    return QVariant();
}

Qt::ItemFlags WorksheetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && isEditable(index.column(), cols()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool WorksheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !isEditable(index.column(), cols()))
        return false;
    const QString typed = value.toString();
    const int row = index.row() + 1;
    const QString refusal = editMessage(row, index.column(), typed);
    if (!refusal.isEmpty()) {
        emit editRefused(row, index.column(), refusal);
        return false;
    }
    applyEdits({{row, index.column(), typed}});
    return true;
}
