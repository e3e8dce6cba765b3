#pragma once

#include "app/Selection.h"
#include "db/TextComparison.h"

#include <QHash>
#include <QString>
#include <QStringList>

/**
 * The delivered quantity of each material for one store on a Letter note: the Qty of the first
 * delivery-order row of the date, store and material, 0 when there is none. Every way of reading
 * them gives what the per-row query gives: the order rows whose name the server finds equal to
 * the material's name, trimmed.
 *
 * - PerRow asks one query per material, as the note always did: the reference for the others.
 * - PerStore reads the store's rows once and looks the names up as MATORDER.MatName compares
 *   them (TextComparison), where that rule is known.
 * - Joined reads the store's rows joined to the material master, so that the server compares the
 *   names itself (case, trailing blanks, its collation) as it compares them with a literal. It
 *   holds for names that need no trimming (trailing padding of fixed-length columns aside) and
 *   both name columns of one kind, fixed or varying length; other names, and everything when the
 *   columns differ or the join fails, are read the Batched way.
 * - Batched sends the per-row queries themselves, tagged with their material and joined by UNION
 *   ALL, a few dozen to a statement.
 */
class LetterQuantities
{
public:
    enum class Mode { PerRow, PerStore, Joined, Batched };

    /** PerStore where MATORDER.MatName's rule \a orderNames is known, Joined elsewhere. */
    static Mode modeFor(const TextComparison::Rule& orderNames);
    /** Whether a name field of the client's type \a fieldType is of fixed length (blank-padded). */
    static bool fixedLength(int fieldType);

    /** \a orderNames: how MATORDER.MatName compares, for PerStore. */
    LetterQuantities(const Selection& selection, const QString& date, const QString& store, Mode mode,
                     const TextComparison::Rule& orderNames = TextComparison::Rule());

    /**
     * Reads the quantities of \a matNames, the note's whole list, where the mode reads ahead;
     * \a paddedNames: the names come from a fixed-length column, their trailing blanks padding.
     */
    void readAhead(const QStringList& matNames, bool paddedNames = false);
    /** The quantity of \a matName. */
    double qty(const QString& matName);

private:
    void readStore();
    void readJoined(const QStringList& matNames, bool paddedNames);
    void readBatches(const QStringList& matNames);
    /** Keeps \a qty for \a key unless an older row (lower \a rno; rows without one: the first) answered. */
    void keep(const QString& key, double qty, double rno = -1);

    const Selection& m_selection;
    QString m_date;
    QString m_store;
    Mode m_mode;
    TextComparison::Rule m_orderNames;
    bool m_read = false;
    struct Found {
        double qty = 0;
        double rno = -1;
    };
    // Quantities by the name as the per-row query sends it: trimmed (PerStore: its key).
    QHash<QString, Found> m_byName;
};
