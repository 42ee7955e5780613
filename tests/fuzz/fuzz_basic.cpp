// A teacher's program, any text at all: it is read, checked and run in-process over a host that
// records what it does, for a bounded number of steps. Whatever it holds ends as a BASIC fault
// with its line or as a finished run; an internal error, a crash, a leak or a hang is a finding.
#include "basic/basicerror.h"
#include "basic/interpreter.h"
#include "basic/parser.h"
#include "basic/source.h"
#include "fakes/recordinghost.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source(reinterpret_cast<const char*>(data), size);
    fakes::RecordingHost host;
    host.stepLimit = 20000;
    host.typed = {3, -1, 0.5, 1e300};
    host.keys = {"", "a", "\r"};
    try {
        const basic::Program program = basic::parseProgram(basic::sourceFromUtf8(source));
        basic::Interpreter(program, host).run();
    } catch (const basic::BasicError& error) {
        if (error.fault() == basic::Fault::internal) {
            std::abort();
        }
    }
    return 0;
}
