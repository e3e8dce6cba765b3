#pragma once

#include "app/Selection.h"

#include <QHash>
#include <QString>
#include <QStringList>

class DbConnection;

/**
 * The per-material query both summaries share: the headquarters delivery orders of one date
 * (and shift), summed per selected store, matched to the material by its name.
 */
class StoreQuantityQuery
{
public:
    /** \a date in stored form ("" selects nothing); the stores and the shift come from \a selection. */
    StoreQuantityQuery(const Selection& selection, const QString& date);

    /** The SQL for \a matName, as it is run. */
    QString sql(const QString& matName) const;
    /**
     * Runs the query for \a matName on \a connection. False when it returned no row (the material
     * is left out); otherwise \a quantities holds each returned store's summed quantity by store ID
     * and \a total their sum.
     */
    bool run(DbConnection& connection, const QString& matName, QHash<QString, double>& quantities,
             double& total) const;

private:
    QString m_head;
    QString m_tail;
};
