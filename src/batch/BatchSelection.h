#pragma once

#include <QString>
#include <QStringList>

class BatchOptions;
struct Selection;

/**
 * The selection of a batch run, made as the window makes it from its fields: the window-level
 * parameters it reads when it opens, the date field's start value, the shift and its name from
 * the pick list's query, the material types as literals in the type list's order, and the stores
 * in the store list's order. Anything the window could not have chosen is refused by name.
 */
class BatchSelection
{
public:
    /** Fills \a selection from \a options on DBConn; false with the reason in \a refusal. */
    static bool build(const BatchOptions& options, Selection& selection, QString* refusal);

    /** The store rows of the store list in list order: what 選擇所有分店 takes. */
    static QStringList storeList();
};
