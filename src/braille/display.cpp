#include "braille/display.h"

#include "core/codepage.h"

#include <algorithm>

namespace braille {
int Display::width() const {
    return m_device != nullptr ? m_device->cellCount() : 0;
}

void Display::write() {
    const int cells = width();
    if (cells <= 0) {
        return;
    }
    const auto from = static_cast<std::size_t>(std::min<int>(m_offset, m_text.size()));
    std::string part = m_text.substr(from, static_cast<std::size_t>(cells));
    part.resize(static_cast<std::size_t>(cells), ' ');
    const int cursorCell = m_cursor - m_offset;
    m_device->show(core::cp1250ToUtf8(part),
                   cursorCell >= 0 && cursorCell < cells ? cursorCell : -1);
}

// The part shown holds the cursor; a line without one is shown from its start.
void Display::placeShownPart() {
    const int cells = width();
    if (cells <= 0) {
        return;
    }
    if (m_cursor < 0) {
        m_offset = m_offset / cells * cells;
    } else if (m_cursor < m_offset || m_cursor >= m_offset + cells) {
        m_offset = m_cursor / cells * cells;
    }
}

void Display::setDevice(DisplayDevice* device) {
    m_device = device;
}

void Display::showLine(const std::string& line, int cursor) {
    m_text = line;
    m_cursor = cursor;
    // A new line without a cursor is read from its start, wherever the reader had panned to.
    if (cursor < 0) {
        m_offset = 0;
    }
    placeShownPart();
    write();
}

void Display::refreshLine() {
    // The width may have changed: the part shown moves to a whole number of the new widths.
    placeShownPart();
    write();
}

bool Display::panLeft() {
    const int cells = width();
    if (cells <= 0 || m_offset == 0) {
        return false;
    }
    m_offset = std::max(0, m_offset - cells);
    write();
    return true;
}

bool Display::panRight() {
    const int cells = width();
    if (cells <= 0 || m_offset + cells >= static_cast<int>(m_text.size())) {
        return false;
    }
    m_offset += cells;
    write();
    return true;
}

int Display::columnOfCell(int cell) const {
    const int column = m_offset + cell;
    return cell >= 0 && cell < width() && column <= static_cast<int>(m_text.size()) ? column : -1;
}

}  // namespace braille
