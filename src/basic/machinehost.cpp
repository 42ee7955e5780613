/*
 * Lets the interpreter drive the shell by handing its host calls to one runtime::Machine. Nearly
 * every method passes its arguments unchanged to the machine's method of the same name and returns
 * what that returns. The two number conversions differ: they call free functions of the runtime
 * and add the machine's decimal separator. The adapter keeps no state of its own besides the
 * reference to the machine.
 */
#include "basic/machinehost.h"

#include "runtime/machine.h"
#include "runtime/numberformat.h"

namespace basic {

MachineHost::MachineHost(runtime::Machine& machine) : m_machine(machine) {}

void MachineHost::printtext(const std::string& text, runtime::PrintEnd end) {
    m_machine.printtext(text, end);
}

void MachineHost::printnumber(runtime::PrintEnd end, double value) {
    m_machine.printnumber(end, value);
}

void MachineHost::inputnumber(double& target, runtime::InputMode mode) {
    m_machine.inputnumber(target, mode);
}

void MachineHost::inputtext(std::string& target, runtime::InputMode mode) {
    m_machine.inputtext(target, mode);
}

void MachineHost::clearScreen() {
    m_machine.clearScreen();
}

void MachineHost::pause(std::chrono::milliseconds duration) {
    m_machine.pause(duration);
}

double MachineHost::secondsSinceMidnight() {
    return m_machine.secondsSinceMidnight();
}

double MachineHost::rnd(double argument) {
    return m_machine.rnd(argument);
}

std::uint8_t MachineHost::peek(double address) {
    return m_machine.peek(address);
}

std::string MachineHost::inkey() {
    return m_machine.inkey();
}

void MachineHost::playbeep() {
    m_machine.playbeep();
}

void MachineHost::playclick(double n) {
    m_machine.playclick(n);
}

void MachineHost::playtones(const std::vector<double>& tones, double duration, double octave) {
    m_machine.playtones(tones, duration, octave);
}

// The separator is read from the machine at every call, not stored here, so a change of it applies
// from the next number on.
std::string MachineHost::formatNumber(double value) {
    return runtime::formatNumber(value, m_machine.decimalSeparator);
}

// Uses the same separator as formatNumber, so both directions agree on it.
std::optional<double> MachineHost::parseNumber(std::string_view text) {
    return runtime::parseNumber(text, m_machine.decimalSeparator);
}

bool MachineHost::stopRequested() {
    return m_machine.stopRequested();
}

void MachineHost::handleEvents() {
    m_machine.handleEvents();
}

void MachineHost::sleepFor(std::chrono::milliseconds duration) {
    m_machine.sleepFor(duration);
}

}  // namespace basic
