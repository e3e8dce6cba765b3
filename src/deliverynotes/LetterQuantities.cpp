#include "deliverynotes/LetterQuantities.h"

#include "app/NumberText.h"
#include "app/globals.h"
#include "db/Connection.h"
#include "deliverynotes/NoteQuery.h"
#include "platform/DbConnection.h"
#include "platform/DbRecordSet.h"

LetterQuantities::Mode LetterQuantities::modeForDialect()
{
    return DBType == QLatin1String("SQLITE") || DBType == QLatin1String("PG_SQL") ? Mode::PerStore
                                                                                  : Mode::PerRow;
}

LetterQuantities::LetterQuantities(const Selection& selection, const QString& date, const QString& store,
                                   Mode mode)
    : m_selection(selection), m_date(date), m_store(store), m_mode(mode)
{
}

void LetterQuantities::load()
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
    m_loaded = true;
}

double LetterQuantities::qty(const QString& matName)
{
    if (m_mode == Mode::PerRow) {
        SqlText = NoteQuery::letterQty(m_selection, m_date, matName, m_store);
        auto rs = DBConn().openRecordSet(SqlText);
        return rs->eof() ? 0 : NumVal(rs->value(QStringLiteral("qty")));
    }
    if (!m_loaded)
        load();
    // QuotStr trims the name the per-row query compares with.
    return m_byName.value(matName.trimmed(), 0);
}
