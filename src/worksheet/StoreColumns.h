#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

/**
 * Which of the worksheet's stores a StoreID the database returned belongs to. The rows come from
 * a query that already chose them with the database's own "=" (StoreID in the stores' literals),
 * so a returned ID that is not one of the literal values as it stands (the blank-padded value of
 * a CHAR column, another letter case) is the store it equals once blanks and case are set aside.
 */
class StoreColumns
{
public:
    /** The worksheet's store IDs in column order: store k is \a storeIds[k - 1]. */
    explicit StoreColumns(const QStringList& storeIds);

    /** The stores (1..n) \a storeId belongs to, in column order; empty when none. */
    const QVector<int>& of(const QString& storeId) const;
    /** The first store \a storeId belongs to; 0 when none. */
    int first(const QString& storeId) const;
    /** The SQL literals of the stores, comma-separated, for an IN list. */
    QString inList() const;

private:
    QStringList m_ids;
    QHash<QString, QVector<int>> m_exact;
    mutable QHash<QString, QVector<int>> m_found;
};
