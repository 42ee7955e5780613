#pragma once

#include <functional>
#include <string>

namespace runtime {
class Machine;
}

namespace basic {

// A program in a file as the shell runs it on the machine, read anew at every start and checked
// before anything runs; a fault found then or while it runs is printed, and so spoken, and ends the
// run. A file that cannot be read, or is larger than 1 MB, throws core::UserError naming it and
// why.
std::function<void()> fileProgram(std::string path, runtime::Machine& machine);

// The language a program says it prints in, on its first line: "10 REM language: cs" (any line
// number, "REM" and "language" in any case); a code of eSpeak NG's such as "cs", "sk", "en" or
// "en-gb", lower-cased. None when the first line says none.
std::string declaredLanguage(const std::string& source);

// A teacher's source, UTF-8 with or without a byte-order mark, as the run time's Windows-1250
// text. The first line with a character that Windows-1250 lacks is a fault, named by its BASIC
// line number. Plain ASCII needs no look: every other character is checked once.
std::string sourceFromUtf8(const std::string& utf8);

}  // namespace basic
