#include "dialogs/KeypadText.h"

// Pure text helpers behind the keypad: key captions chosen by button index, and the edits a key
// press makes to the typed text.
QString KeypadText::alphaCaption(int index)
{
    // Index 1 gives 'A' and 26 gives 'Z', by counting from the code of 'A'.
    if (index >= 1 && index <= 26)
        return QString(QChar(u'A' + index - 1));
    switch (index) {
    case 27:
        return QStringLiteral("%");
    case 28:
        return QStringLiteral("D");
    case 29:
        return QStringLiteral(".");
    case 30:
        return QStringLiteral("-");
    default:
        return QString();
    }
}

QString KeypadText::numberCaption(int index)
{
    if (index >= 0 && index <= 9)
        return QString::number(index);
    // Any index other than 0–10, negatives included, gives an empty caption.
    return index == 10 ? QStringLiteral("00") : QString();
}

QString KeypadText::back(const QString& text)
{
    return text.isEmpty() ? text : text.left(text.size() - 1);
}
