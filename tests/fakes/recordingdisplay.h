#pragma once

#include "braille/display.h"

#include <string>

namespace fakes {

// A braille display of a given width that keeps what it was last shown.
class RecordingDisplay : public braille::DisplayDevice {
public:
    int cells = 40;
    std::string text;
    int cursor = -2;

    int cellCount() const override { return cells; }
    void show(const std::string& shownText, int shownCursor) override {
        text = shownText;
        cursor = shownCursor;
    }
};

}  // namespace fakes
