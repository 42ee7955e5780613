#pragma once

namespace runtime {
class Machine;
}

namespace reference {

// The arithmetic drill translated by hand into C++ over the run time, as the drill was before
// the shell ran BASIC itself: the reference that drill.bas and the interpreter are checked
// against (the same speech, screen and questions for the same seeds and answers). Poses sums,
// differences, products or quotients, checks each answer and gives a school mark. One call is
// one run.
void drillProgram(runtime::Machine& machine);

}  // namespace reference
