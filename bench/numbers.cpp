// Prints the time to format and to parse a million numbers as the BASIC program prints and
// reads them.
#include "runtime/numberformat.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

// The texts stored by the timed formatting are what the timed parsing reads, so both loops work on
// the same numbers, and the fixed seed repeats those numbers from run to run of one build.
int main() {
    constexpr int count = 1000000;
    std::mt19937_64 generator(1);
    std::uniform_real_distribution<double> magnitude(-8, 18);
    std::vector<double> values(count);
    for (double& value : values) {
        // The exponent is drawn evenly, not the number itself, so small and large sizes come
        // equally often: an exponent of 3 gives 1000 or -1000.
        value = std::pow(10.0, magnitude(generator)) * (generator() % 2 ? 1 : -1);
    }

    std::vector<std::string> texts(count);
    const auto formatStart = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        texts[static_cast<std::size_t>(i)] =
            runtime::formatNumber(values[static_cast<std::size_t>(i)], ',');
    }
    const auto formatEnd = std::chrono::steady_clock::now();

    double sum = 0;
    for (const std::string& text : texts) {
        // Adding each result to the printed sum keeps the parsing from being optimised away; a
        // text that does not parse adds 0.
        sum += runtime::parseNumber(text, ',').value_or(0);
    }
    const auto parseEnd = std::chrono::steady_clock::now();

    const auto milliseconds = [](auto from, auto to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    std::printf("formatnumber, a million numbers: %.0f ms\n", milliseconds(formatStart, formatEnd));
    std::printf("parsenumber, a million numbers: %.0f ms (checksum %g)\n",
                milliseconds(formatEnd, parseEnd), sum);
    return 0;
}
