#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// OpenAL Soft reads its configuration files with a blocking open: a FIFO in their place would
// hold the sound's start for ever. The first of them that exists and is not a regular file, or
// none when OpenAL may read them. Any thread.
std::optional<std::filesystem::path> unreadableOpenalConfig();

// OpenAL Soft reads the configuration that gives the shell its short periods from the
// executable's folder; an installed executable's is in the folder of shipped files, and is named
// to it through ALSOFT_CONF unless the user names one there. It changes the environment: call it
// before any other thread starts.
void useShippedOpenalConfig(const std::filesystem::path& shippedFolder);

}  // namespace platform
