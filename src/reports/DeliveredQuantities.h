#pragma once

#include "app/Selection.h"
#include "db/TextComparison.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class DbConnection;

/**
 * The headquarters delivery orders of one date (and shift) that both summaries print, summed per
 * material name and selected store. They are read in one query and then matched to each
 * material by its name, as MATORDER's columns compare names and store codes (TextComparison);
 * a query per material would take minutes on a year of orders.
 */
class DeliveredQuantities
{
public:
    /** \a date in stored form ("" selects nothing); the stores and the shift come from \a selection. */
    DeliveredQuantities(const Selection& selection, const QString& date);

    /** The SQL, as it is run on \a connection. */
    QString sql(DbConnection& connection) const;
    /** Reads the day's deliveries from \a connection. */
    void load(DbConnection& connection);
    /**
     * The deliveries of the material named \a matName (as MatList holds it): false when there are
     * none (the material is left out); otherwise \a quantities holds the sum of each store of
     * \a stores, in that order, and \a total the sum of them all.
     */
    bool find(const QString& matName, const QStringList& stores, QList<double>& quantities,
              double& total) const;

private:
    QString m_dateLiteral;
    QString m_orderNoTest; // the order number's comparison
    QString m_storeList;
    TextComparison m_texts;
    // Per material key, the stores' sums by store key, in the order read.
    QHash<QString, QList<QPair<QString, double>>> m_byName;
    // The stores find() was last asked for, and their positions by store key.
    mutable QStringList m_stores;
    mutable QHash<QString, QVector<int>> m_positions;
};
