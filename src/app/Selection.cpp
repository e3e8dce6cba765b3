/*
 * "DPX" alone, or "DPX" followed by the shift code in shift mode.
 */
#include "app/Selection.h"

QString Selection::deliveryOrderNo() const
{
    return shiftMode() ? QStringLiteral("DPX") + shiftId : QStringLiteral("DPX");
}
