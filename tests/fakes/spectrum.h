#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace fakes {

// The strength of one frequency in a stretch of samples (Goertzel, Hann window).
inline double strength(const std::vector<float>& samples, double frequency, double rate) {
    const std::size_t count = samples.size();
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double previous = 0;
    double beforePrevious = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double window =
            0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(count));
        const double value = samples[i] * window + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = value;
    }
    return previous * previous + beforePrevious * beforePrevious -
           coefficient * previous * beforePrevious;
}

// The strongest frequency between from and to, in steps of a tenth of a hertz.
inline double strongestFrequency(const std::vector<float>& samples, double rate, double from,
                                 double to) {
    double best = from;
    double bestStrength = -1;
    for (double frequency = from; frequency <= to; frequency += 0.1) {
        const double value = strength(samples, frequency, rate);
        if (value > bestStrength) {
            bestStrength = value;
            best = frequency;
        }
    }
    return best;
}

}  // namespace fakes
