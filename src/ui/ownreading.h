#pragma once

class QWidget;

namespace ui {

// A text the shell reads aloud itself, line, word and character, as the pupil moves through
// it: a screen reader is shown it as a plain focusable pane with no text of its own to read,
// so that it neither says it on opening nor reads each caret move a second time. The shell's
// braille display client shows its caret line.
void markOwnReading(QWidget& widget);

}  // namespace ui
