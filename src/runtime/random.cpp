#include "runtime/random.h"

#include <chrono>
#include <random>

namespace runtime {

double lastRnd = 0;

namespace {

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::function<std::uint64_t()> seedSource = clockSeed;
std::mt19937_64 generator(clockSeed());

// The top 53 bits of a draw make every double of the grid from 0 to 1 equally likely.
double draw() {
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

}  // namespace

double rnd(double argument) {
    if (argument > 0) {
        const double value = draw();
        lastRnd = draw();
        return value;
    }
    if (argument < 0) {
        generator.seed(seedSource());
        return draw();
    }
    return lastRnd;
}

void setSeedSource(std::function<std::uint64_t()> source) {
    seedSource = source ? std::move(source) : clockSeed;
}

}  // namespace runtime
