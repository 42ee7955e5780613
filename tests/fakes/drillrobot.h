#pragma once

#include "runtime/screen.h"
#include "ui/dataentrydialog.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <deque>
#include <regex>
#include <string>

namespace fakes {

// Plays the pupil at the real data-entry dialog: whenever the dialog is open, it types the next
// line of its script into the edit field key by key and presses Enter. A script line "right"
// or "wrong" is the right or a wrong answer to the exercise the screen shows.
class DrillRobot {
public:
    DrillRobot(ui::DataEntryDialog& dialog, const runtime::Screen& screen,
               std::deque<std::string> script)
        : m_dialog(dialog), m_screen(screen), m_script(std::move(script)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(1);
    }

    bool finished() const { return m_script.empty(); }

    // The correct answer to the last exercise on the screen.
    static long long rightAnswer(const runtime::Screen& screen) {
        static const std::regex exercise(R"(kolik je (\d+)([-+*/])(\d+))");
        for (auto line = screen.lines.rbegin(); line != screen.lines.rend(); ++line) {
            std::smatch found;
            if (std::regex_search(*line, found, exercise)) {
                const long long a = std::stoll(found[1]);
                const long long b = std::stoll(found[3]);
                switch (found[2].str()[0]) {
                    case '+':
                        return a + b;
                    case '-':
                        return a - b;
                    case '*':
                        return a * b;
                    default:
                        return a / b;
                }
            }
        }
        return -1;
    }

private:
    void act() {
        if (!m_dialog.isVisible() || m_script.empty()) {
            return;
        }
        std::string line = m_script.front();
        m_script.pop_front();
        if (line == "right") {
            line = std::to_string(rightAnswer(m_screen));
        } else if (line == "wrong") {
            line = std::to_string(rightAnswer(m_screen) + 1);
        }
        QWindow* window = m_dialog.windowHandle();
        for (char c : line) {
            QTest::keyClick(window, c);
        }
        QTest::keyClick(window, Qt::Key_Return);
    }

    ui::DataEntryDialog& m_dialog;
    const runtime::Screen& m_screen;
    std::deque<std::string> m_script;
    QTimer m_timer;
};

}  // namespace fakes
