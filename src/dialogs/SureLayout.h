#pragma once

#include <QString>

/** Where the confirmation dialog puts its buttons and how tall it is, all in twips. */
class SureLayout
{
public:
    static constexpr int TallHeight = 5910;
    static constexpr int ShortHeight = 4200;

    /** "N" in any case asks for the OK button alone. */
    static bool okOnly(const QString& pvReturn);
    /** OK alone: centred in the panel. */
    static int centredOkLeft(int panelWidth, int okWidth);
    /** OK and Cancel: the free width split into three equal gaps (the gap is a whole twip). */
    static int pairOkLeft(int panelWidth, int okWidth, int cancelWidth);
    static int pairCancelLeft(int okLeft, int okWidth);
    /** The short window only when there is no list to show and the caller asked for it. */
    static int height(int listRows, bool shortSize);
};
