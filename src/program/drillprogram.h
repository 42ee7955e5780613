#pragma once

namespace program {

// The translated BASIC program: a Czech arithmetic drill. Poses sums, differences, products
// or quotients, checks each answer and gives a school mark. One call is one run.
void drillProgram();

}  // namespace program
