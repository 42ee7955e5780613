#pragma once

#include "braille/display.h"
#include "ui/services.h"

#include <QString>
#include <string>

namespace ui {

class DataEntryDialog;
class MainWindowKeys;

// Acts on a key of the braille display in the window that has the focus, as the keyboard does
// there: line up and down as Up and Down (the review of the screen), Return as Enter, routing
// keys move the caret of the answer field or of the review to the cell's column, and a typed
// cell goes through the braille table as a chord of the keyboard does. Panning moves along the
// line shown, with a beep at its ends. User-interface thread.
class DisplayKeys {
public:
    // The program's keys in the main window and the answer dialog are where typed cells go.
    DisplayKeys(const Services& services, MainWindowKeys& programKeys,
                DataEntryDialog& answerDialog);

    void onKey(const braille::DisplayKey& key);

private:
    void sayCharacter(const QString& text, int at);
    void route(int cell);
    void typeCell(const std::string& dots);
    // A character the display's driver translated: typed into the answer field as the keyboard
    // would type it, or handed to the program in the main window.
    void typeCharacter(const std::string& character);

    Services m_services;
    MainWindowKeys& m_programKeys;
    DataEntryDialog& m_answerDialog;
};

}  // namespace ui
