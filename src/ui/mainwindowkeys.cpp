/*
 * Turns key strokes into the codes and texts the program gets through machine.deliverKey(), and
 * tells the window by a KeyDownAction what it has to do itself. Editing keys and arrows are
 * delivered in keyDown(), while typed text waits from keyPress() until keyUp(). With
 * settings.brailleKeys on, the letters held form a cell that the braille table turns into text on
 * release. cellTyped() and characterTyped() deliver at once, without that wait.
 */
#include "ui/mainwindowkeys.h"

#include "braille/brailletable.h"
#include "core/settings.h"
#include "core/trace.h"
#include "runtime/keycodes.h"
#include "runtime/machine.h"

namespace ui {

namespace {

// F D S J K L are dots 1 to 6.
constexpr struct {
    int virtualKey;
    char dot;
} chordKeys[] = {{'F', '1'}, {'D', '2'}, {'S', '3'}, {'J', '4'}, {'K', '5'}, {'L', '6'}};

std::string hexadecimal(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // The unsigned type keeps a byte above 127 from becoming a negative index. Bytes 27 and 65
    // give 1b41.
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// The code of the arrow keys held (runtime::arrowKeys plus their bits); 0 when none is held.
int arrowCode(const braille::HeldKeys& held) {
    // Each arrow has its own bit, so arrows held together add up: up and left give 1 + 4 = 5.
    int value = 0;
    value |= held.isHeld(braille::vk::up) ? 1 : 0;
    value |= held.isHeld(braille::vk::down) ? 2 : 0;
    value |= held.isHeld(braille::vk::left) ? 4 : 0;
    value |= held.isHeld(braille::vk::right) ? 8 : 0;
    return value == 0 ? 0 : runtime::arrowKeys + value;
}

}  // namespace

MainWindowKeys::MainWindowKeys(const Services& services) : m_services(services) {}

KeyDownAction MainWindowKeys::arrowDown(KeyModifiers modifiers, const braille::HeldKeys& held) {
    int value = arrowCode(held);
    if (value == 0) {
        return KeyDownAction::none;
    }
    m_services.machine.deliverKey(runtime::keyText(value));
    // Up alone or down alone. Without Shift or Space, and once programStarted is set, such a press
    // asks for the virtual screen.
    const bool single = value == runtime::arrowKeys + 1 || value == runtime::arrowKeys + 2;
    if (single && !modifiers.shift && !held.isHeld(braille::vk::space) &&
        m_services.machine.programStarted) {
        return KeyDownAction::openVirtualScreen;
    }
    if (modifiers.shift) {
        value += runtime::arrowsWithShift;
    }
    if (held.isHeld(braille::vk::space)) {
        value += runtime::arrowsWithSpace;
    }
    m_services.machine.deliverKey(runtime::keyText(value));
    return KeyDownAction::none;
}

// The dots follow the order of chordKeys, not that of pressing: J and then F still give 14.
std::string heldDots(const braille::HeldKeys& held) {
    std::string dots;
    for (const auto& key : chordKeys) {
        if (held.isHeld(key.virtualKey)) {
            dots += key.dot;
        }
    }
    return dots;
}

KeyDownAction MainWindowKeys::keyDown(int virtualKey, KeyModifiers modifiers,
                                      const braille::HeldKeys& held) {
    if (m_services.settings.brailleKeys) {
        m_brailleDots.clear();
    }
    // Another key in between sets the count back to 0, so only two Escapes in a row stop the run.
    // The reset after the second makes a third one start a new pair.
    m_escapesInARow = virtualKey == braille::vk::escape ? m_escapesInARow + 1 : 0;
    switch (virtualKey) {
        case braille::vk::backspace:
        case braille::vk::f6:
            m_services.machine.deliverKey(runtime::keyText(
                modifiers.shift ? runtime::KeyCode::shiftBackspace : runtime::KeyCode::backspace));
            break;
        case braille::vk::enter:
        case braille::vk::f8:
            m_services.machine.deliverKey(runtime::keyText(runtime::KeyCode::enter));
            break;
        case braille::vk::f7:
            m_services.machine.deliverKey(runtime::keyText(runtime::KeyCode::bell));
            break;
        case braille::vk::escape:
            m_services.machine.deliverKey(runtime::keyText(runtime::KeyCode::escape));
            if (m_escapesInARow == 2) {
                m_escapesInARow = 0;
                return KeyDownAction::stopRun;
            }
            break;
        case braille::vk::left:
        case braille::vk::up:
        case braille::vk::right:
        case braille::vk::down:
            return arrowDown(modifiers, held);
        case braille::vk::f4:
            if (modifiers.alt) {
                return KeyDownAction::endProgram;
            }
            break;
        default:
            break;
    }
    return KeyDownAction::none;
}

void MainWindowKeys::keyPress(char typed, const braille::HeldKeys& held) {
    m_pendingKey = std::string(1, typed);
    if (!m_services.settings.brailleKeys) {
        return;
    }
    // Each press takes all the keys held so far: F gives 1, and D added to it gives 12.
    m_brailleDots = heldDots(held);
    if (m_brailleDots.empty()) {
        // Space counts as a cell of its own only when no chord key is held with it.
        if (held.isHeld(braille::vk::space)) {
            m_brailleDots.assign(1, ' ');
        }
        // A key that is no part of a chord ends a pending prefix.
        m_services.brailleTable.pendingPrefix.clear();
    }
}

void MainWindowKeys::deliverKey(const std::string& text) {
    m_services.machine.deliverKey(text);
    core::trace("key", hexadecimal(text));
}

void MainWindowKeys::cellTyped(const std::string& dots) {
    std::string text;
    m_services.brailleTable.dotsToText(dots, text);
    deliverKey(text);
}

void MainWindowKeys::characterTyped(const std::string& character) {
    deliverKey(character);
}

void MainWindowKeys::keyUp(int virtualKey) {
    // The first release of a chord translates all its dots and then empties them, so the releases
    // that follow do not send the same cell again.
    if (m_services.settings.brailleKeys) {
        std::string text;
        m_services.brailleTable.dotsToText(m_brailleDots, text);
        m_pendingKey = text;
        m_brailleDots.clear();
    }
    // Enter, Backspace and Escape have codes below that of Space. keyDown() has delivered them
    // already, so their text is dropped here.
    if (virtualKey >= braille::vk::space) {
        deliverKey(m_pendingKey);
    }
    m_pendingKey.clear();
}

}  // namespace ui
