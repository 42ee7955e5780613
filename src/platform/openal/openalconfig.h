#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// OpenAL Soft reads its configuration files with a blocking open: a FIFO in their place would
// hold the sound's start for ever. The first of them that exists and is not a regular file, or
// none when OpenAL may read them. Any thread.
std::optional<std::filesystem::path> unreadableOpenalConfig();

}  // namespace platform
