#include "runtime/random.h"

#include <chrono>

namespace runtime {
namespace {

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace

Random::Random() : m_seedSource(clockSeed), m_generator(clockSeed()) {}

// The top 53 bits of a draw make every double of the grid from 0 to 1 equally likely.
double Random::draw() {
    return static_cast<double>(m_generator() >> 11) * 0x1.0p-53;
}

double Random::rnd(double argument) {
    if (argument > 0) {
        const double value = draw();
        m_lastRnd = draw();
        return value;
    }
    if (argument < 0) {
        m_generator.seed(m_seedSource());
        return draw();
    }
    return m_lastRnd;
}

void Random::setSeedSource(std::function<std::uint64_t()> source) {
    m_seedSource = source ? std::move(source) : clockSeed;
}

}  // namespace runtime
