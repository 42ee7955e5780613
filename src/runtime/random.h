#pragma once

#include <cstdint>
#include <functional>

// The BASIC RND function over one generator for the whole program.
namespace runtime {

// What rnd(0) returns: the second number drawn by the last rnd with a positive argument.
extern double lastRnd;

// Above 0: a number from 0 (included) to 1 (excluded), drawing a second one for rnd(0).
// 0: lastRnd. Below 0: seeds the generator anew from the clock and returns its first number.
double rnd(double argument);

// Where a new seed comes from; the clock unless a test says otherwise.
void setSeedSource(std::function<std::uint64_t()> source);

}  // namespace runtime
