#include "screen.h"

#include <QtGlobal>

namespace runtime {

tscrcursor screencursor;
std::uint8_t printsep = 0;
std::deque<std::string> screenlines(screenrows);

namespace {

std::function<void()> screenlistener;

void notifyscreenchanged() {
    if (screenlistener) {
        screenlistener();
    }
}

// Moves to the start of the next row, scrolling the screen up past the last one.
void newline(int& column, int& row) {
    column = 0;
    ++row;
    if (row >= screenrows) {
        screenlines.pop_front();
        screenlines.emplace_back();
        row = screenrows - 1;
    }
}

void overwrite(int row, int column, const std::string& piece) {
    std::string& line = screenlines[static_cast<std::size_t>(row)];
    if (line.size() < static_cast<std::size_t>(screencolumns)) {
        line.resize(screencolumns, ' ');
    }
    line.replace(static_cast<std::size_t>(column), piece.size(), piece);
}

}  // namespace

void clearscreen() {
    screenlines.assign(screenrows, std::string());
    notifyscreenchanged();
}

void setscreenlistener(std::function<void()> listener) {
    screenlistener = std::move(listener);
}

void putscreen(std::string text) {
    Q_ASSERT(screenlines.size() == screenrows);
    int column = screencursor.getcolumn();
    int row = screencursor.getrow();

    // The wrap step runs even when the first piece is empty, so a full line followed by
    // more text moves down before writing.
    if (text.size() + static_cast<std::size_t>(column) > screencolumns) {
        do {
            const std::size_t take = static_cast<std::size_t>(screencolumns - column);
            overwrite(row, column, text.substr(0, take));
            text.erase(0, take);
            newline(column, row);
        } while (text.size() > screencolumns);
    }
    overwrite(row, column, text);
    column += static_cast<int>(text.size());

    switch (printsep) {
        case 0:
            newline(column, row);
            break;
        case 2:
            if (column > screencolumns - tabzonewidth) {  // no zone starts after column 72
                newline(column, row);
            } else if (column % tabzonewidth == 1) {
                // The old BASIC moved one column here, not to the next zone.
                column += 1;
            } else if (column % tabzonewidth != 0) {
                column += tabzonewidth - column % tabzonewidth;
            }
            break;
        default:
            break;
    }
    screencursor.setcolumn(static_cast<std::uint8_t>(column));
    screencursor.setrow(static_cast<std::uint8_t>(row));
    notifyscreenchanged();
}

}  // namespace runtime
