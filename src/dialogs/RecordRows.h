#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

/**
 * A record set as the confirmation dialog lists it: field names and records of values, in query
 * order. Callers turn a record set into this before they open the dialog, so the dialog never
 * touches a database.
 */
struct RecordRows {
    QStringList fields;
    QList<QVariantList> records;

    /** The value of \a field in \a record as the list shows it: a null or a missing value as "". */
    QString text(int record, int field) const;
};
