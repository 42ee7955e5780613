#pragma once

#include <string>

// A refreshable braille display: one line of cells, narrower than the 80 columns of the text it
// shows, so the program pans over the text itself. Text is Windows-1250, one byte a column, as
// everything the program shows.
namespace braille {

// What the display's keys ask for.
struct DisplayKey {
    enum class Kind {
        lineUp,     // the line above, as the Up key
        lineDown,   // the line below, as the Down key
        panLeft,    // the previous display width of the line
        panRight,   // the next display width of the line
        route,      // the caret to the column under a cell
        enter,      // as the Enter key
        cell,       // a braille cell typed on the display's keys
        character,  // a character typed, already translated by the display's driver
        backspace,  // as the Backspace key
    };
    Kind kind = Kind::enter;
    int cell = 0;           // route: the cell pressed, 0 for the leftmost
    std::string dots;       // cell: the raised dots, ascending ("46"); " " for an empty cell
    std::string character;  // character: UTF-8
};

// The display as the program drives it. Not thread-bound: writes are handed on and never wait
// for the display.
class DisplayDevice {
public:
    virtual ~DisplayDevice() = default;
    // The cells of its line; 0 while no display is connected.
    virtual int cellCount() const = 0;
    // Shows text (UTF-8, one character a cell, no more than cellCount) with the cursor on a
    // cell, from 0, or none when cursor is negative.
    virtual void show(const std::string& text, int cursor) = 0;
};

// The line shown on the display in use, as the application owns it. Contract: user-interface
// thread only.
class Display {
public:
    // The display in use; none (nullptr) when there is no display. Not owned.
    void setDevice(DisplayDevice* device);

    // Shows a line of text with the cursor at a column, from 0, or none when negative. The part
    // shown keeps still while the cursor stays in it, and moves to the part holding the cursor.
    void showLine(const std::string& line, int cursor);
    // Shows the line again, for a display that was just connected or changed its width.
    void refreshLine();
    // One display width to the left or right along the line; false at its start or end.
    bool panLeft();
    bool panRight();
    // The column of the line under a cell of the display; negative past the end of the line.
    int columnOfCell(int cell) const;

private:
    int width() const;
    void write();
    void placeShownPart();

    DisplayDevice* m_device = nullptr;
    std::string m_text;
    int m_cursor = -1;
    int m_offset = 0;  // the column shown in the first cell
};

}  // namespace braille
