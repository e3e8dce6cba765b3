#pragma once

class QFocusEvent;
class QKeyEvent;

/** Enter or Return (the keypad's too), without Ctrl, Alt or Shift. */
bool isEnterKey(const QKeyEvent& event);

/** The keys that open a field's picker, as they open a drop-down list: F4, Alt+Down and Enter. */
bool opensPicker(const QKeyEvent& event);

/** The field was really left: not merely covered by a window or popup of ours coming up over it. */
bool leftForGood(const QFocusEvent& event);
