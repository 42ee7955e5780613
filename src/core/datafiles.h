#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace core {

class Texts;

// Whether something is at the path to be opened: also a name that cannot be followed (a link to
// itself), which opening then tells of. A link to nothing counts as nothing there. Never throws.
bool fileIsThere(const std::filesystem::path& path);

// Why the path cannot be opened as a data file, in the user's language: it is a folder, or not a
// regular file at all (opening a FIFO would block the program for good). Empty when it is a
// regular file or does not exist. It looks without opening, so it never blocks.
std::string notRegularFile(const std::filesystem::path& path, const Texts& texts);

// Throws core::UserError "<file>: <why>" when the path exists and is not a regular file.
void requireRegularFile(const std::filesystem::path& path, const Texts& texts);

// The system's reason for a failed file operation (an errno value) in the language of texts:
// Czech and Slovak for the reasons a pupil's files meet (a full disk, no permission, a
// read-only file system, a missing folder, ...), the system's own words otherwise.
std::string systemReason(int error, const Texts& texts);

// Throws core::UserError "<file>:<line>: the entry is cut short" when the content of a file of
// lines ends inside its last line (lines counts them): a table cut short is refused whole.
void requireLastLineEnded(const std::string& content, const std::string& file, std::size_t lines,
                          const Texts& texts);

enum class FileProblem { cannotBeOpened, cannotBeRead, cannotBeWritten, damaged };

// A message about a file: its name, what is wrong in the user's language, and the detail (the
// system's or the format's own words) in brackets where there is one.
std::string fileMessage(const Texts& texts, const std::string& file, FileProblem problem,
                        const std::string& detail = {});

}  // namespace core
