#pragma once

#include "basic/host.h"
#include "runtime/numberformat.h"

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace fakes {

// A BASIC host that records what a program prints and plays, answers INPUT and INKEY$ from
// scripts, and draws RND from a fixed list: the interpreter alone, without a screen, a voice or
// a sound card.
class RecordingHost : public basic::Host {
public:
    void printtext(const std::string& text, runtime::PrintEnd end) override { print(text, end); }
    void printnumber(runtime::PrintEnd end, double value) override {
        if (failPrinting) {
            throw std::out_of_range("map::at");
        }
        print(formatNumber(value), end);
    }
    void inputnumber(double& target, runtime::InputMode) override {
        target = typed.empty() ? 0 : typed.front();
        if (!typed.empty()) {
            typed.pop_front();
        }
    }
    void inputtext(std::string& target, runtime::InputMode) override {
        target = typedTexts.empty() ? std::string() : typedTexts.front();
        if (!typedTexts.empty()) {
            typedTexts.pop_front();
        }
    }
    void clearScreen() override { lines = {""}; }
    void pause(std::chrono::milliseconds duration) override {
        sounds.push_back("pause " + std::to_string(duration.count()));
    }
    double secondsSinceMidnight() override { return clock; }
    double rnd(double) override { return draws.empty() ? 0 : draws.front(); }
    std::uint8_t peek(double address) override { return address == 1 ? 42 : 0; }
    std::string inkey() override {
        if (keys.empty()) {
            return {};
        }
        std::string key = keys.front();
        keys.pop_front();
        return key;
    }
    void playbeep() override { sounds.push_back("beep"); }
    void playclick(double n) override { sounds.push_back("click " + formatNumber(n)); }
    void playtones(const std::vector<double>& tones, double duration, double octave) override {
        std::string played = "tones";
        for (const double tone : tones) {
            played += " " + formatNumber(tone);
        }
        sounds.push_back(played + " for " + formatNumber(duration) + " in " + formatNumber(octave));
    }
    std::string formatNumber(double value) override { return runtime::formatNumber(value, '.'); }
    std::optional<double> parseNumber(std::string_view text) override {
        return runtime::parseNumber(text, '.');
    }
    bool stopRequested() override { return ++steps > stepLimit; }
    void handleEvents() override {}
    void sleepFor(std::chrono::milliseconds) override {}

    // The printed lines, each item of a line after the other.
    std::vector<std::string> lines = {""};
    std::vector<std::string> sounds;
    // Printing a number fails as a library call the interpreter did not foresee would.
    bool failPrinting = false;
    std::deque<double> typed;
    std::deque<std::string> typedTexts;
    double clock = 45296.5;  // 12:34:56.5
    std::deque<std::string> keys;
    std::vector<double> draws;
    long steps = 0;
    long stepLimit = 100000;

private:
    void print(const std::string& text, runtime::PrintEnd end) {
        lines.back() += text;
        if (end == runtime::PrintEnd::newLine) {
            lines.emplace_back();
        }
    }
};

}  // namespace fakes
