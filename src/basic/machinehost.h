/*
 * Declares the adapter through which the interpreter, knowing only the Host interface, reaches the
 * shell's machine. It is a thin layer: calls go on to the machine it was built with.
 */
#pragma once

#include "basic/host.h"

namespace runtime {
// The name alone is enough for a reference, so includers of this header do not pull in the
// machine's own.
class Machine;
}

namespace basic {

// The shell's run time as the interpreter's host: the machine's screen, keys and memory, and the
// sound cues.
class MachineHost final : public Host {
public:
    // Explicit, so that a Machine is not silently converted to a host.
    explicit MachineHost(runtime::Machine& machine);

    void printtext(const std::string& text, runtime::PrintEnd end) override;
    void printnumber(runtime::PrintEnd end, double value) override;
    void inputnumber(double& target, runtime::InputMode mode) override;
    void inputtext(std::string& target, runtime::InputMode mode) override;
    void clearScreen() override;
    void pause(std::chrono::milliseconds duration) override;
    double secondsSinceMidnight() override;
    double rnd(double argument) override;
    std::uint8_t peek(double address) override;
    std::string inkey() override;
    void playbeep() override;
    void playclick(double n) override;
    void playtones(const std::vector<double>& tones, double duration, double octave) override;
    std::string formatNumber(double value) override;
    std::optional<double> parseNumber(std::string_view text) override;
    bool stopRequested() override;
    void handleEvents() override;
    void sleepFor(std::chrono::milliseconds duration) override;

private:
    // Not owned: the machine must outlive this host.
    runtime::Machine& m_machine;
};

}  // namespace basic
