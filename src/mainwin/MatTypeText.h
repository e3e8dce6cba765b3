#pragma once

#include <QString>
#include <QStringList>

/**
 * The text of the material-type field: the chosen types as SQL string literals joined by ","
 * ('A','B'), or "" for all types. Later commands paste it into SQL as it stands.
 */
class MatTypeText
{
public:
    /** True for "" and for a comma-separated list of single-quoted literals whose inner quotes
        are doubled; nothing else may reach SQL through this field. */
    static bool isSafe(const QString& text);
    /** A text read back from the settings store: itself when safe, else "". */
    static QString fromStored(const QString& stored);
    /** The field's new text after a pick: each non-empty chosen type as a literal, in list
        order; \a current when nothing stayed chosen. */
    static QString fromPick(const QStringList& chosenTypes, const QString& current);
};
