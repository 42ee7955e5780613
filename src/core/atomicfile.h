#pragma once

#include "core/usererror.h"

#include <filesystem>
#include <string_view>

namespace core {

class Texts;

class FileWriteError : public UserError {
public:
    using UserError::UserError;
};

// The system calls of a save, one per step; tests replace them to make each step fail.
struct SaveSteps {
    int (*createTemporary)(char* pattern);
    long (*write)(int fd, const void* bytes, unsigned long count);
    int (*flush)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};

// The system's own steps, which saves use unless a test replaces them.
const SaveSteps& systemSaveSteps();

// Replaces the file's content as one step: the bytes go to a temporary file in the same
// folder, reach the disk, and only then take the file's name. A crash or a full disk leaves
// the old file as it was. Throws FileWriteError "<path>: cannot be written (<reason>)" in the
// user's language. The bytes go to the file a symbolic link names, and a file the user made
// read-only is not replaced (the write fails with "Permission denied").
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const Texts& texts, const SaveSteps& steps = systemSaveSteps());

// Removes the temporary files a write killed halfway left beside the file.
void removeStaleTemporaries(const std::filesystem::path& path);

}  // namespace core
