/*
 * Turns key events into the codes a program reads from runtime::keybuffer. Control and arrow keys
 * put their code there on key down, while typed characters wait in pendingkey from mainkeypress
 * until mainkeyup hands them over. With braille keys on, mainkeypress also collects the held chord
 * in brldots, and mainkeyup replaces the typed character by the chord's translation. The handlers
 * therefore rely on the order down, press, up.
 */
#include "mainkeys.h"

#include "brailletable.h"
#include "runtime/keypolling.h"
#include "runtime/runcontrol.h"
#include "runtime/trace.h"
#include "shell/settings.h"

namespace braille {

std::string pendingkey;
std::string brldots;

namespace {

// F D S J K L are dots 1 to 6.
constexpr struct {
    // The order of the entries makes helddots give ascending digits whatever order the keys went
    // down in: F, D and J held give "124".
    int virtualkey;
    char dot;
} chordkeys[] = {{'F', '1'}, {'D', '2'}, {'S', '3'}, {'J', '4'}, {'K', '5'}, {'L', '6'}};

constexpr int arrowbase = 128;
constexpr int shiftedarrow = 16;
constexpr int spacedarrow = 32;

std::string hexadecimal(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // The byte must be unsigned: a negative char from the upper half of the code page would index
    // outside digits.
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string code(int value) {
    return std::string(1, static_cast<char>(value));
}

// The code of the arrow keys held: 128 plus 1 Up, 2 Down, 4 Left, 8 Right; 0 when none is held.
int arrowcode(const HeldKeys& held) {
    int value = 0;
    value |= held.isheld(vk::up) ? 1 : 0;
    value |= held.isheld(vk::down) ? 2 : 0;
    value |= held.isheld(vk::left) ? 4 : 0;
    value |= held.isheld(vk::right) ? 8 : 0;
    return value == 0 ? 0 : arrowbase + value;
}

KeyDownAction arrowdown(KeyModifiers modifiers, const HeldKeys& held) {
    int value = arrowcode(held);
    if (value == 0) {
        return KeyDownAction::none;
    }
    // Stored before the early return, so the arrow's plain code is in the buffer even when the
    // virtual screen is opened.
    runtime::keybuffer = code(value);
    const bool single = value == arrowbase + 1 || value == arrowbase + 2;
    if (single && !modifiers.shift && !held.isheld(vk::space) && runtime::programstarted) {
        return KeyDownAction::openvirtualscreen;
    }
    // The additions use bits the arrows leave free, so the sum fits one byte: Up and Right give
    // 137, with Shift 153, and with Space as well 185.
    if (modifiers.shift) {
        value += shiftedarrow;
    }
    if (held.isheld(vk::space)) {
        value += spacedarrow;
    }
    runtime::keybuffer = code(value);
    return KeyDownAction::none;
}

}  // namespace

std::string helddots(const HeldKeys& held) {
    std::string dots;
    for (const auto& key : chordkeys) {
        if (held.isheld(key.virtualkey)) {
            dots += key.dot;
        }
    }
    return dots;
}

KeyDownAction mainkeydown(int virtualkey, KeyModifiers modifiers, const HeldKeys& held) {
    // Drops the dots of an earlier press, so that the next mainkeypress decides the chord from the
    // keys held at that moment.
    if (shell::braillekeys) {
        brldots.clear();
    }
    switch (virtualkey) {
        case vk::backspace:
        case vk::f6:
            runtime::keybuffer = code(modifiers.shift ? 25 : 8);
            break;
        case vk::enter:
        case vk::f8:
            runtime::keybuffer = code(13);
            break;
        case vk::f7:
            runtime::keybuffer = code(7);
            break;
        case vk::escape:
            runtime::keybuffer = code(27);
            break;
        case vk::shift:
        case vk::control:
        case vk::alt:
            runtime::keybuffer.clear();
            break;
        case vk::left:
        case vk::up:
        case vk::right:
        case vk::down:
            return arrowdown(modifiers, held);
        case vk::f4:
            if (modifiers.alt) {
                return KeyDownAction::endprogram;
            }
            break;
        default:
            break;
    }
    return KeyDownAction::none;
}

void mainkeypress(char typed, const HeldKeys& held) {
    pendingkey = std::string(1, typed);
    if (!shell::braillekeys) {
        return;
    }
    brldots = helddots(held);
    if (brldots.empty()) {
        // The space bar counts as the empty cell only when no dot key is held with it.
        if (held.isheld(vk::space)) {
            brldots.assign(1, ' ');
        }
        // A key that is no part of a chord ends a pending prefix.
        brlprefix.clear();
    }
}

void mainkeyup(int virtualkey) {
    if (shell::braillekeys) {
        std::string text;
        dotstotext(brldots, text);
        pendingkey = text;
        brldots.clear();
    }
    // Keys below 32, such as Enter and Escape, keep the code set on key down. Releasing an arrow
    // replaces its code by pendingkey, which is empty if no character was typed.
    if (virtualkey >= vk::space) {
        runtime::keybuffer = pendingkey;
        runtime::trace("key", hexadecimal(pendingkey));
    }
    pendingkey.clear();
}

}  // namespace braille
