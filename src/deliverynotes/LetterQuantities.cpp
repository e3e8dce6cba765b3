#include "deliverynotes/LetterQuantities.h"

#include "app/ErrorLog.h"
#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "deliverynotes/NoteQuery.h"
#include "platform/AdoType.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"
#include "platform/Failure.h"

namespace
{
// Per-row queries to a statement: small enough for every server's limit on UNION terms.
constexpr qsizetype QueriesPerBatch = 50;

/** \a name without the blanks a fixed-length column pads it with. */
QString unpadded(const QString& name, bool fixedLength)
{
    if (!fixedLength)
        return name;
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1) == QLatin1Char(' '))
        --end;
    return name.left(end);
}

/** A name the server compares in a join as it compares the per-row query's literal: one that needs no
 * trimming. */
bool joinable(const QString& name, bool fixedLength)
{
    const QString text = unpadded(name, fixedLength);
    return text == text.trimmed();
}
} // namespace

LetterQuantities::Mode LetterQuantities::modeFor(const TextComparison::Rule& orderNames)
{
    return orderNames.known ? Mode::PerStore : Mode::Joined;
}

bool LetterQuantities::fixedLength(int fieldType)
{
    return fieldType == adotype::Char || fieldType == adotype::WChar;
}

LetterQuantities::LetterQuantities(const Selection& selection, const QString& date, const QString& store,
                                   Mode mode, const TextComparison::Rule& orderNames)
    : m_selection(selection), m_date(date), m_store(store), m_mode(mode), m_orderNames(orderNames)
{
}

void LetterQuantities::readAhead(const QStringList& matNames, bool paddedNames)
{
    if (m_mode == Mode::PerStore)
        readStore();
    else if (m_mode == Mode::Joined)
        readJoined(matNames, paddedNames);
    else if (m_mode == Mode::Batched)
        readBatches(matNames);
}

void LetterQuantities::keep(const QString& key, double qty, double rno)
{
    // The first row of a material's query answers for it, as it always did: the oldest where
    // the rows tell their RNo.
    auto it = m_byName.find(key);
    if (it == m_byName.end())
        m_byName.insert(key, {qty, rno});
    else if (rno >= 0 && it->rno >= 0 && rno < it->rno)
        *it = {qty, rno};
}

void LetterQuantities::readJoined(const QStringList& matNames, bool paddedNames)
{
    QStringList others;
    for (const QString& name : matNames)
        if (!joinable(name, paddedNames))
            others << name;
    bool joined = false;
    try {
        SqlText = NoteQuery::letterQtyJoined(m_selection, m_date, m_store);
        auto rs = DBConn().openRecordSet(SqlText);
        // A literal compares with a column as a column of the same kind compares with it: padded
        // with padded, varying with varying. Columns of two kinds compare otherwise on some servers.
        const bool masterFixed = fixedLength(rs->fieldType(0));
        if (masterFixed == fixedLength(rs->fieldType(2))) {
            for (; !rs->eof(); rs->moveNext()) {
                const QString name = rs->text(0);
                if (joinable(name, masterFixed))
                    keep(unpadded(name, masterFixed), NumVal(rs->value(1)), NumVal(rs->value(3)));
            }
            joined = true;
        }
    } catch (const Failure& failure) {
        // A join the server refuses (two collations, say) leaves the per-row queries; the trace
        // log keeps why.
        WriteLog(QStringLiteral("PrintSOrderLetter: ") + failure.message());
        m_byName.clear();
    }
    readBatches(joined ? others : matNames);
}

void LetterQuantities::readStore()
{
    SqlText = NoteQuery::letterQtyOfStore(m_selection, m_date, m_store);
    auto rs = DBConn().openRecordSet(SqlText);
    for (; !rs->eof(); rs->moveNext()) {
        if (rs->isNull(0))
            continue; // "matname = '...'" never matches a null name
        keep(m_orderNames.key(rs->text(0)), NumVal(rs->value(1)), NumVal(rs->value(2)));
    }
    m_read = true;
}

void LetterQuantities::readBatches(const QStringList& matNames)
{
    // One query per distinct name as the per-row query sends it (QuotStr trims it).
    QStringList names;
    QHash<QString, int> seen;
    for (const QString& name : matNames) {
        const QString trimmed = name.trimmed();
        if (!seen.contains(trimmed)) {
            seen.insert(trimmed, static_cast<int>(names.size()));
            names << trimmed;
        }
    }
    for (qsizetype from = 0; from < names.size(); from += QueriesPerBatch) {
        const QStringList batch = names.mid(from, QueriesPerBatch);
        SqlText = NoteQuery::letterQtyBatch(m_selection, m_date, batch, static_cast<int>(from), m_store);
        auto rs = DBConn().openRecordSet(SqlText);
        for (; !rs->eof(); rs->moveNext())
            keep(names.at(rs->value(0).toInt()), NumVal(rs->value(1)));
    }
    m_read = true;
}

double LetterQuantities::qty(const QString& matName)
{
    if (m_mode == Mode::PerStore && !m_read)
        readStore();
    // The others read the names given ahead; a name asked without them is asked alone.
    if (m_mode == Mode::PerRow || !m_read) {
        SqlText = NoteQuery::letterQty(m_selection, m_date, matName, m_store);
        auto rs = DBConn().openRecordSet(SqlText);
        return rs->eof() ? 0 : NumVal(rs->value(QStringLiteral("qty")));
    }
    // QuotStr trims the name the per-row query compares with.
    return m_byName.value(m_mode == Mode::PerStore ? m_orderNames.literalKey(matName) : matName.trimmed())
        .qty;
}
