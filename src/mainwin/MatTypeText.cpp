/*
 * Builds and checks the material-type field's SQL text; stored text is accepted only when
 * rebuilding it gives back the same string.
 */
#include "mainwin/MatTypeText.h"

#include "db/Literals.h"
#include "db/MatTypeLiterals.h"

bool MatTypeText::isSafe(const QString& text)
{
    // Exactly what the type picker writes: each code through QuotStr, joined by ",".
    try {
        return MatTypeLiterals::requoted(text) == text;
    } catch (...) {
        // Any exception while rebuilding counts as unsafe, so the field falls back to "" (all
        // types).
        return false;
    }
}

QString MatTypeText::fromStored(const QString& stored)
{
    return isSafe(stored) ? stored : QString();
}

QString MatTypeText::fromPick(const QStringList& chosenTypes, const QString& current)
{
    QString result;
    for (const QString& type : chosenTypes) {
        if (!type.isEmpty())
            result += QLatin1Char(',') + QuotStr(type);
    }
    // The loop leaves a leading comma, which is cut off here: chosen ["A", "", "B"] gives
    // "'A','B'".
    return result.isEmpty() ? current : result.mid(1);
}
