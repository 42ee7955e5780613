#include "runtime/screen.h"

#include <QtGlobal>

namespace runtime {

void Screen::notifyChanged() {
    if (m_listener) {
        m_listener();
    }
}

// Moves to the start of the next row, scrolling the screen up past the last one.
void Screen::newLine(int& column, int& row) {
    column = 0;
    ++row;
    if (row >= screenRows) {
        lines.pop_front();
        lines.emplace_back();
        row = screenRows - 1;
    }
}

void Screen::overwrite(int row, int column, const std::string& piece) {
    std::string& line = lines[static_cast<std::size_t>(row)];
    if (line.size() < static_cast<std::size_t>(screenColumns)) {
        line.resize(screenColumns, ' ');
    }
    line.replace(static_cast<std::size_t>(column), piece.size(), piece);
}

void Screen::clear() {
    lines.assign(screenRows, std::string());
    notifyChanged();
}

void Screen::setListener(std::function<void()> listener) {
    m_listener = std::move(listener);
}

void Screen::setWrittenLineListener(WrittenLineListener listener) {
    m_writtenLineListener = std::move(listener);
}

void Screen::put(std::string text) {
    Q_ASSERT(lines.size() == screenRows);
    int column = cursor.column();
    int row = cursor.row();

    // The wrap step runs even when the first piece is empty, so a full line followed by
    // more text moves down before writing.
    if (text.size() + static_cast<std::size_t>(column) > screenColumns) {
        do {
            const std::size_t take = static_cast<std::size_t>(screenColumns - column);
            overwrite(row, column, text.substr(0, take));
            text.erase(0, take);
            newLine(column, row);
        } while (text.size() > screenColumns);
    }
    overwrite(row, column, text);
    column += static_cast<int>(text.size());
    const std::string written = lines[static_cast<std::size_t>(row)];
    bool sameLine = true;

    switch (separator) {
        case PrintEnd::newLine:
            newLine(column, row);
            sameLine = false;
            break;
        case PrintEnd::nextZone:
            if (column > screenColumns - tabZoneWidth) {  // no zone starts after column 72
                newLine(column, row);
                sameLine = false;
            } else if (column % tabZoneWidth == 1) {
                // The old BASIC moved one column here, not to the next zone.
                column += 1;
            } else if (column % tabZoneWidth != 0) {
                column += tabZoneWidth - column % tabZoneWidth;
            }
            break;
        case PrintEnd::stay:
            break;
    }
    cursor.setColumn(static_cast<std::uint8_t>(column));
    cursor.setRow(static_cast<std::uint8_t>(row));
    if (m_writtenLineListener) {
        m_writtenLineListener(written, sameLine && column < screenColumns ? column : -1);
    }
    notifyChanged();
}

}  // namespace runtime
