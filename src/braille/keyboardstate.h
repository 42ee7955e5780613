#pragma once

namespace braille {

// Virtual-key codes of the keys the keyboard handlers know.
namespace vk {
constexpr int backspace = 8;
constexpr int tab = 9;
constexpr int enter = 13;
constexpr int shift = 16;
constexpr int control = 17;
constexpr int alt = 18;
constexpr int escape = 27;
constexpr int space = 32;
constexpr int pageUp = 33;
constexpr int pageDown = 34;
constexpr int end = 35;
constexpr int home = 36;
constexpr int left = 37;
constexpr int up = 38;
constexpr int right = 39;
constexpr int down = 40;
constexpr int insert = 45;
constexpr int del = 46;
constexpr int f1 = 112;
constexpr int f4 = 115;
constexpr int f6 = 117;
constexpr int f7 = 118;
constexpr int f8 = 119;
}  // namespace vk

// Which keys are held down, as of the key event being handled.
class HeldKeys {
public:
    virtual ~HeldKeys() = default;
    virtual bool isHeld(int virtualKey) const = 0;
};

}  // namespace braille
