#pragma once

#include <string>

class QWidget;
namespace speech {
class Speech;
}

namespace ui {

// Shows a message in a modal box with one OK button, and says its text and then the button, so
// that a pupil without a screen reader hears it too. UTF-8 text.
void showMessageBox(QWidget* parent, const std::string& text, speech::Speech& speech);

}  // namespace ui
