#pragma once

#include "app/Selection.h"

#include <QHash>
#include <QString>

/**
 * The delivered quantity of each material for one store on a Letter note: the Qty of the first
 * delivery-order row of the date, store and material, 0 when there is none.
 *
 * PerRow asks one query per material, as the note always did. PerStore reads the store's rows
 * once and looks the names up the way the per-row query compares them (the name trimmed, then
 * compared exactly): the same quantities at a fraction of the round trips. Exact comparison is
 * what SQLite and PostgreSQL do; other servers may ignore case or trailing blanks, so they keep
 * the per-row queries.
 */
class LetterQuantities
{
public:
    enum class Mode { PerRow, PerStore };

    /** PerStore on SQLite and PostgreSQL (DBType), PerRow elsewhere. */
    static Mode modeForDialect();

    LetterQuantities(const Selection& selection, const QString& date, const QString& store, Mode mode);

    /** The quantity of \a matName; the first call in PerStore mode reads the store's rows. */
    double qty(const QString& matName);

private:
    void load();

    const Selection& m_selection;
    QString m_date;
    QString m_store;
    Mode m_mode;
    bool m_loaded = false;
    QHash<QString, double> m_byName;
};
