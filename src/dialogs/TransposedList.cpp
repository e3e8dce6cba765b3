/*
 * Turns a record set's fields into rows, reading each cell through RecordRows::text so nulls and
 * short records come out empty. worthShowing needs at least one record column beside the names.
 */
#include "dialogs/TransposedList.h"

QList<QStringList> TransposedList::from(const RecordRows& rows)
{
    QList<QStringList> table;
    if (rows.records.isEmpty())
        return table;
    for (int field = 0; field < rows.fields.size(); ++field) {
        QStringList line{rows.fields.at(field)};
        for (int record = 0; record < rows.records.size(); ++record)
            line << rows.text(record, field);
        table << line;
    }
    return table;
}

bool TransposedList::worthShowing(const QList<QStringList>& table)
{
    return !table.isEmpty() && table.front().size() > 1;
}
