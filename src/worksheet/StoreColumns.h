#pragma once

#include "db/TextComparison.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

/**
 * Which of the worksheet's stores a StoreID the database returned belongs to: the stores whose
 * code MATORDER.StoreID's "=" finds equal to it (padding, case and width as the column compares).
 */
class StoreColumns
{
public:
    /** The worksheet's store IDs in column order: store k is \a storeIds[k - 1]. */
    StoreColumns(const QStringList& storeIds, const TextComparison::Rule& orderStoreIds);

    /** The stores (1..n) \a storeId belongs to, in column order; empty when none. */
    const QVector<int>& of(const QString& storeId) const;
    /** The first store \a storeId belongs to; 0 when none. */
    int first(const QString& storeId) const;
    /** The first store (1..n) whose code the column finds equal to store \a store's own. */
    int firstLike(int store) const;
    /** The SQL literals of the stores, comma-separated, for an IN list. */
    QString inList() const;

private:
    QStringList m_ids;
    TextComparison::Rule m_rule;
    QHash<QString, QVector<int>> m_byKey;
    QVector<int> m_none;
};
