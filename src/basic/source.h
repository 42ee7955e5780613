#pragma once

#include <functional>
#include <string>

namespace basic {

// A program's source as a teacher writes it, UTF-8 with or without a byte-order mark, made the
// run time's Windows-1250. Throws BasicError (badCharacter) naming the first line with a
// character that Windows-1250 lacks.
std::string sourceFromUtf8(const std::string& utf8);

// The program as the shell runs it: the source is read and checked before anything runs; a
// fault found then or while it runs is printed, and so spoken, and ends the run.
std::function<void()> sourceProgram(std::string cp1250Source);

// The same for a file, read anew at every start. A file that cannot be read throws
// std::runtime_error naming it and why.
std::function<void()> fileProgram(std::string path);

}  // namespace basic
