#pragma once

#include "braille/display.h"

namespace ui {

class DataEntryDialog;
class MainWindowKeys;

// Acts on a key of the braille display in the window that has the focus, as the keyboard does
// there: line up and down as Up and Down (the review of the screen), Return as Enter, routing
// keys move the caret of the answer field or of the review to the cell's column, and a typed
// cell goes through the braille table as a chord of the keyboard does. Panning moves along the
// line shown, with a beep at its ends. User-interface thread.
void onDisplayKey(const braille::DisplayKey& key, MainWindowKeys& programKeys,
                  DataEntryDialog& answerDialog);

}  // namespace ui
