#pragma once

namespace program {

// The translated BASIC program, run once from beginning to end by each Start.
void basicprogram();

}  // namespace program
