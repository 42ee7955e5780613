#pragma once

#include "runtime/printmodes.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace basic {

// What a BASIC program runs on: the library of operations the interpreter calls, with their
// short names. The shell's machine is one; a test or a fuzzer gives its own.
class Host {
public:
    virtual ~Host() = default;

    // PRINT: the text or the number shown and spoken; returns when it has been heard.
    virtual void printtext(const std::string& text, runtime::PrintEnd end) = 0;
    virtual void printnumber(runtime::PrintEnd end, double value) = 0;
    // INPUT: the next typed value; mode as the run time's inputnumber takes it. A string takes
    // the typed text up to the next comma, as it was typed.
    virtual void inputnumber(double& target, runtime::InputMode mode) = 0;
    virtual void inputtext(std::string& target, runtime::InputMode mode) = 0;
    // CLS: an empty screen, the cursor at its top left.
    virtual void clearScreen() = 0;
    // PAUSE: a quiet wait that ends early when the user asks to stop the run.
    virtual void pause(std::chrono::milliseconds duration) = 0;
    // TIMER: seconds since midnight, local time.
    virtual double secondsSinceMidnight() = 0;
    // RND, PEEK, INKEY$.
    virtual double rnd(double argument) = 0;
    virtual std::uint8_t peek(double address) = 0;
    virtual std::string inkey() = 0;
    // BEEP, CLICK, SOUND.
    virtual void playbeep() = 0;
    virtual void playclick(double n) = 0;
    virtual void playtones(const std::vector<double>& tones, double duration, double octave) = 0;
    // Numbers as the program prints and reads them (STR$, VAL).
    virtual std::string formatNumber(double value) = 0;
    virtual std::optional<double> parseNumber(std::string_view text) = 0;

    // The user asked to stop the run.
    virtual bool stopRequested() = 0;
    // Lets the window handle its pending events; a program that never prints still calls it.
    virtual void handleEvents() = 0;
    // A wait that handles no events.
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

}  // namespace basic
