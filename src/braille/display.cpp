#include "braille/display.h"

#include "core/codepage.h"

#include <algorithm>

namespace braille {
namespace {

DisplayDevice* currentDevice = nullptr;

struct ShownLine {
    std::string text;
    int cursor = -1;
    int offset = 0;  // the column shown in the first cell
};
ShownLine shown;

int width() {
    return currentDevice != nullptr ? currentDevice->cellCount() : 0;
}

void write() {
    const int cells = width();
    if (cells <= 0) {
        return;
    }
    const auto from = static_cast<std::size_t>(std::min<int>(shown.offset, shown.text.size()));
    std::string part = shown.text.substr(from, static_cast<std::size_t>(cells));
    part.resize(static_cast<std::size_t>(cells), ' ');
    const int cursorCell = shown.cursor - shown.offset;
    currentDevice->show(core::cp1250ToUtf8(part),
                        cursorCell >= 0 && cursorCell < cells ? cursorCell : -1);
}

// The part shown holds the cursor; a line without one is shown from its start.
void placeShownPart() {
    const int cells = width();
    if (cells <= 0) {
        return;
    }
    if (shown.cursor < 0) {
        shown.offset = shown.offset / cells * cells;
    } else if (shown.cursor < shown.offset || shown.cursor >= shown.offset + cells) {
        shown.offset = shown.cursor / cells * cells;
    }
}

}  // namespace

void setDisplayDevice(DisplayDevice* device) {
    currentDevice = device;
}

void showLine(const std::string& line, int cursor) {
    shown.text = line;
    shown.cursor = cursor;
    // A new line without a cursor is read from its start, wherever the reader had panned to.
    if (cursor < 0) {
        shown.offset = 0;
    }
    placeShownPart();
    write();
}

void refreshLine() {
    // The width may have changed: the part shown moves to a whole number of the new widths.
    placeShownPart();
    write();
}

bool panLeft() {
    const int cells = width();
    if (cells <= 0 || shown.offset == 0) {
        return false;
    }
    shown.offset = std::max(0, shown.offset - cells);
    write();
    return true;
}

bool panRight() {
    const int cells = width();
    if (cells <= 0 || shown.offset + cells >= static_cast<int>(shown.text.size())) {
        return false;
    }
    shown.offset += cells;
    write();
    return true;
}

int columnOfCell(int cell) {
    const int column = shown.offset + cell;
    return cell >= 0 && cell < width() && column <= static_cast<int>(shown.text.size()) ? column
                                                                                        : -1;
}

}  // namespace braille
