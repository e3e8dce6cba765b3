#pragma once

class QKeyEvent;

/** Enter or Return (the keypad's too), without Ctrl, Alt or Shift. */
bool isEnterKey(const QKeyEvent& event);

/** The keys that open a field's picker, as they open a drop-down list: F4, Alt+Down and Enter. */
bool opensPicker(const QKeyEvent& event);
