#pragma once

#include "app/Selection.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class DbConnection;

/**
 * The headquarters delivery orders of one date (and shift) that both summaries print, summed per
 * material name and selected store. They are read in one query and then matched to each
 * material by its name, as the orders are; a query per material would take minutes on a year of
 * orders.
 */
class DeliveredQuantities
{
public:
    /** \a date in stored form ("" selects nothing); the stores and the shift come from \a selection. */
    DeliveredQuantities(const Selection& selection, const QString& date);

    /** The SQL, as it is run. */
    const QString& sql() const { return m_sql; }
    /** Reads the day's deliveries from \a connection. */
    void load(DbConnection& connection);
    /**
     * The deliveries of the material named \a matName: false when there are none (the material is
     * left out); otherwise \a quantities holds each store's sum by store ID and \a total their sum.
     */
    bool find(const QString& matName, QHash<QString, double>& quantities, double& total) const;

private:
    QString m_sql;
    // Per material name, the stores' sums in store order.
    QHash<QString, QList<QPair<QString, double>>> m_byName;
};
