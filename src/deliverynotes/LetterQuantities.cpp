#include "deliverynotes/LetterQuantities.h"

#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "deliverynotes/NoteQuery.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

namespace
{
// Per-row queries to a statement: small enough for every server's limit on UNION terms.
constexpr qsizetype QueriesPerBatch = 50;
} // namespace

LetterQuantities::Mode LetterQuantities::modeForDialect()
{
    return DBType == QLatin1String("SQLITE") || DBType == QLatin1String("PG_SQL") ? Mode::PerStore
                                                                                  : Mode::Batched;
}

LetterQuantities::LetterQuantities(const Selection& selection, const QString& date, const QString& store,
                                   Mode mode)
    : m_selection(selection), m_date(date), m_store(store), m_mode(mode)
{
}

void LetterQuantities::readAhead(const QStringList& matNames)
{
    if (m_mode == Mode::PerStore)
        readStore();
    else if (m_mode == Mode::Batched)
        readBatches(matNames);
}

void LetterQuantities::readStore()
{
    SqlText = NoteQuery::letterQtyOfStore(m_selection, m_date, m_store);
    auto rs = DBConn().openRecordSet(SqlText);
    for (; !rs->eof(); rs->moveNext()) {
        if (rs->isNull(0))
            continue; // "matname = '...'" never matches a null name
        const QString name = rs->text(0);
        if (!m_byName.contains(name))
            m_byName.insert(name, NumVal(rs->value(1)));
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
        for (; !rs->eof(); rs->moveNext()) {
            const int tag = rs->value(0).toInt();
            const QString& name = names.at(tag);
            // The first row of a material's query answers for it, as it always did.
            if (!m_byName.contains(name))
                m_byName.insert(name, NumVal(rs->value(1)));
        }
    }
    m_read = true;
}

double LetterQuantities::qty(const QString& matName)
{
    if (m_mode == Mode::PerStore && !m_read)
        readStore();
    // Batches were read for the names given ahead; a name asked without them is asked alone.
    if (m_mode == Mode::PerRow || (m_mode == Mode::Batched && !m_read)) {
        SqlText = NoteQuery::letterQty(m_selection, m_date, matName, m_store);
        auto rs = DBConn().openRecordSet(SqlText);
        return rs->eof() ? 0 : NumVal(rs->value(QStringLiteral("qty")));
    }
    // QuotStr trims the name the per-row query compares with.
    return m_byName.value(matName.trimmed(), 0);
}
