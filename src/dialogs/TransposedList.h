#pragma once

#include "dialogs/RecordRows.h"

#include <QList>
#include <QStringList>

/**
 * A record set laid on its side for the confirmation dialog: one row per field, the field's
 * name in column 0, then one column per record. No records gives no rows at all.
 */
class TransposedList
{
public:
    static QList<QStringList> from(const RecordRows& rows);
    /** The dialog lists only a table that has rows and more than the names column. */
    static bool worthShowing(const QList<QStringList>& table);
};
