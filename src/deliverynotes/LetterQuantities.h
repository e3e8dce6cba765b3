#pragma once

#include "app/Selection.h"

#include <QHash>
#include <QString>
#include <QStringList>

/**
 * The delivered quantity of each material for one store on a Letter note: the Qty of the first
 * delivery-order row of the date, store and material, 0 when there is none.
 *
 * PerRow asks one query per material, as the note always did: the reference the others answer
 * to. PerStore reads the store's rows once and looks the names up the way the per-row query
 * compares them on SQLite and PostgreSQL (the name trimmed, then compared exactly). Batched sends
 * the per-row queries themselves, each tagged with its material and joined by UNION ALL, a few
 * dozen to a statement: every server compares the names as it always did (case, trailing blanks,
 * padded columns, its collation), in a fraction of the round trips.
 */
class LetterQuantities
{
public:
    enum class Mode { PerRow, PerStore, Batched };

    /** PerStore on SQLite and PostgreSQL (DBType), Batched elsewhere. */
    static Mode modeForDialect();

    LetterQuantities(const Selection& selection, const QString& date, const QString& store, Mode mode);

    /** Reads the quantities of \a matNames, the note's whole list, where the mode reads ahead. */
    void readAhead(const QStringList& matNames);
    /** The quantity of \a matName. */
    double qty(const QString& matName);

private:
    void readStore();
    void readBatches(const QStringList& matNames);

    const Selection& m_selection;
    QString m_date;
    QString m_store;
    Mode m_mode;
    bool m_read = false;
    // Quantities by the name as the per-row query sends it: trimmed.
    QHash<QString, double> m_byName;
};
