#include "runtime/screen.h"

#include "braille/display.h"

#include <QtGlobal>

namespace runtime {

ScreenCursor screenCursor;
std::uint8_t printSeparator = 0;
std::deque<std::string> screenLines(screenRows);

namespace {

std::function<void()> screenListener;

void notifyScreenChanged() {
    if (screenListener) {
        screenListener();
    }
}

// Moves to the start of the next row, scrolling the screen up past the last one.
void newLine(int& column, int& row) {
    column = 0;
    ++row;
    if (row >= screenRows) {
        screenLines.pop_front();
        screenLines.emplace_back();
        row = screenRows - 1;
    }
}

void overwrite(int row, int column, const std::string& piece) {
    std::string& line = screenLines[static_cast<std::size_t>(row)];
    if (line.size() < static_cast<std::size_t>(screenColumns)) {
        line.resize(screenColumns, ' ');
    }
    line.replace(static_cast<std::size_t>(column), piece.size(), piece);
}

}  // namespace

void clearScreen() {
    screenLines.assign(screenRows, std::string());
    notifyScreenChanged();
}

void setScreenListener(std::function<void()> listener) {
    screenListener = std::move(listener);
}

void putScreen(std::string text) {
    Q_ASSERT(screenLines.size() == screenRows);
    int column = screenCursor.column();
    int row = screenCursor.row();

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
    // The braille display shows the line just written, where the pupil's reading goes on, with
    // the cursor when the next item goes on the same line.
    const std::string written = screenLines[static_cast<std::size_t>(row)];
    bool sameLine = true;

    switch (printSeparator) {
        case 0:
            newLine(column, row);
            sameLine = false;
            break;
        case 2:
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
        default:
            break;
    }
    screenCursor.setColumn(static_cast<std::uint8_t>(column));
    screenCursor.setRow(static_cast<std::uint8_t>(row));
    braille::showLine(written, sameLine && column < screenColumns ? column : -1);
    notifyScreenChanged();
}

}  // namespace runtime
