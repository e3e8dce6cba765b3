/*
 * Plain arithmetic in twips. Example: a 6000 panel with OK and Cancel 1200 wide leaves 3600, so
 * each gap is 1200, OK sits at 1200 and Cancel at 3600.
 */
#include "dialogs/SureLayout.h"

bool SureLayout::okOnly(const QString& pvReturn)
{
    return pvReturn.toUpper() == QLatin1String("N");
}

int SureLayout::centredOkLeft(int panelWidth, int okWidth)
{
    return (panelWidth - okWidth) / 2;
}

int SureLayout::pairOkLeft(int panelWidth, int okWidth, int cancelWidth)
{
    return (panelWidth - okWidth - cancelWidth) / 3;
}

int SureLayout::pairCancelLeft(int okLeft, int okWidth)
{
    return 2 * okLeft + okWidth;
}

int SureLayout::height(int listRows, bool shortSize)
{
    return listRows == 0 && shortSize ? ShortHeight : TallHeight;
}
