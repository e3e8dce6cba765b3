/*
 * Reads one record-set cell as text; an out-of-range record or field, or a null value, reads as
 * empty.
 */
#include "dialogs/RecordRows.h"

QString RecordRows::text(int record, int field) const
{
    if (record < 0 || record >= records.size())
        return QString();
    const QVariantList& values = records.at(record);
    if (field < 0 || field >= values.size())
        return QString();
    const QVariant& value = values.at(field);
    return value.isNull() ? QString() : value.toString();
}
