#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace core {

class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the file's content as one step: the bytes go to a temporary file in the same
// folder, reach the disk, and only then take the file's name. A crash or a full disk leaves
// the old file as it was. Throws FileWriteError "Unable to write to <path>: <reason>".
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace core
