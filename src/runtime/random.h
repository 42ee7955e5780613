#pragma once

#include <cstdint>
#include <functional>
#include <random>

// The BASIC RND function over one generator for the whole program.
namespace runtime {

class Random {
public:
    Random();

    // Above 0: a number from 0 (included) to 1 (excluded), drawing a second one for rnd(0).
    // 0: the second number drawn by the last rnd with a positive argument. Below 0: seeds the
    // generator anew from the seed source and returns its first number.
    double rnd(double argument);

    // Where a new seed comes from; the clock unless a test says otherwise.
    void setSeedSource(std::function<std::uint64_t()> source);

private:
    double draw();

    std::function<std::uint64_t()> m_seedSource;
    std::mt19937_64 m_generator;
    double m_lastRnd = 0;
};

}  // namespace runtime
