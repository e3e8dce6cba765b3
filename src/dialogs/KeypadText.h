#pragma once

#include <QString>

/** What the keypad's buttons do to the typed text. */
class KeypadText
{
public:
    /** The caption of the letter key at \a index (1–30): "A"–"Z", "%", "D", ".", "-"; "" otherwise. */
    static QString alphaCaption(int index);
    /** The caption of the number key at \a index: "0"–"9", and "00" at 10. */
    static QString numberCaption(int index);

    static QString append(const QString& text, const QString& caption) { return text + caption; }
    /** Drops the last character; an empty text stays empty. */
    static QString back(const QString& text);
    static QString clear() { return QString(); }
};
