#pragma once

#include "runtime/printmodes.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

// The 24 x 80 text screen of the BASIC program and the one write that puts text on it.
namespace runtime {

constexpr int screenRows = 24;
constexpr int screenColumns = 80;
constexpr int tabZoneWidth = 8;

// Where the next printed character goes. Moved only by put and resetRun.
class ScreenCursor {
public:
    void setColumn(std::uint8_t column) { m_column = column; }
    void setRow(std::uint8_t row) { m_row = row; }
    std::uint8_t column() const { return m_column; }
    std::uint8_t row() const { return m_row; }

private:
    std::uint8_t m_column = 0;  // 0 to 80; 80 means the line is full
    std::uint8_t m_row = 0;     // 0 to 23
};

class Screen {
public:
    // The line just written and the column of the cursor on it, or -1 when the next item goes
    // on another line: what a braille display shows, where the pupil's reading goes on.
    using WrittenLineListener = std::function<void(const std::string& line, int cursor)>;

    ScreenCursor cursor;
    // How the item printed next ends.
    PrintEnd separator = PrintEnd::newLine;
    // The screen's lines, row 0 first, as Windows-1250 bytes. A line ever written to is exactly
    // 80 characters long; one never written to is empty.
    std::deque<std::string> lines = std::deque<std::string>(screenRows);

    // Empties the screen to 24 never-written lines.
    void clear();

    // Called after every change of the screen, so that the window showing it can follow.
    void setListener(std::function<void()> listener);
    void setWrittenLineListener(WrittenLineListener listener);

    // Writes text at the cursor with wrapping, scrolling and the separator mode in separator.
    // It does not speak.
    void put(std::string text);

private:
    void notifyChanged();
    void newLine(int& column, int& row);
    void overwrite(int row, int column, const std::string& piece);

    std::function<void()> m_listener;
    WrittenLineListener m_writtenLineListener;
};

}  // namespace runtime
