#include "random.h"

#include <chrono>
#include <random>

namespace runtime {

double lastrnd = 0;

namespace {

std::uint64_t clockseed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::function<std::uint64_t()> seedsource = clockseed;
std::mt19937_64 generator(clockseed());

// The top 53 bits of a draw make every double of the grid from 0 to 1 equally likely.
double draw() {
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

}  // namespace

double rnd(double argument) {
    if (argument > 0) {
        const double value = draw();
        lastrnd = draw();
        return value;
    }
    if (argument < 0) {
        generator.seed(seedsource());
        return draw();
    }
    return lastrnd;
}

void setseedsource(std::function<std::uint64_t()> source) {
    seedsource = source ? std::move(source) : clockseed;
}

}  // namespace runtime
