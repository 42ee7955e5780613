#include "basic/source.h"

#include "basic/basicerror.h"
#include "basic/interpreter.h"
#include "basic/machinehost.h"
#include "basic/parser.h"
#include "core/codepage.h"
#include "core/datafiles.h"
#include "runtime/machine.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace basic {
namespace {

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead < 0xE0) {
        return 2;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
        return 3;
    }
    if (lead >= 0xF0 && lead < 0xF5) {
        return 4;
    }
    return 0;
}

// A teacher's source is UTF-8, with or without a byte-order mark; the run time's text is
// Windows-1250. The first line with a character that Windows-1250 lacks is a fault.
std::string sourceFromUtf8(const std::string& utf8) {
    std::string_view text(utf8);
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    int line = 1;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
        const std::string character(text.substr(at, std::max<std::size_t>(length, 1)));
        if (length == 0 || at + length > text.size() ||
            core::cp1250ToUtf8(core::utf8ToCp1250(character)) != character) {
            throw BasicError(Fault::badCharacter, line);
        }
        line += character == "\n" ? 1 : 0;
        at += length;
    }
    return core::utf8ToCp1250(std::string(text));
}

// A fault found before or while the program runs is printed, and so spoken, and ends the run.
void run(const std::string& utf8, runtime::Machine& machine) {
    try {
        const Program program = parseProgram(sourceFromUtf8(utf8));
        MachineHost host(machine);
        Interpreter(program, host).run();
    } catch (const BasicError& error) {
        machine.printtext(core::utf8ToCp1250(error.message(machine.texts())), 0);
    }
}

}  // namespace

std::function<void()> fileProgram(std::string path, runtime::Machine& machine) {
    return [path = std::move(path), &machine] {
        const core::Texts& texts = machine.texts();
        core::requireRegularFile(path, texts);
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            throw std::runtime_error(
                core::fileMessage(texts, path, core::FileProblem::cannotBeOpened));
        }
        const std::string utf8((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        if (file.bad()) {
            throw std::runtime_error(
                core::fileMessage(texts, path, core::FileProblem::cannotBeRead));
        }
        run(utf8, machine);
    };
}

}  // namespace basic
