/*
 * Lists the places where OpenAL Soft looks for its configuration and acts on them before the sound
 * starts. One function walks the list and reports the first entry that is neither a regular file
 * nor absent. The other may point ALSOFT_CONF at the shipped file, and since the list is built
 * from the environment at each call, a check made afterwards covers that file too.
 */
#include "platform/openal/openalconfig.h"

#include "core/fileplaces.h"
#include "core/trace.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace platform {
namespace {

constexpr const char* configName = "alsoft.conf";

// Linux names the running program through this link; nothing is returned when it cannot be read,
// and callers then leave that folder out.
std::optional<std::filesystem::path> executableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return executable.parent_path();
}

// The files in the order OpenAL Soft reads them: the system's, the user's, the one beside the
// executable, and the one the environment names.
std::vector<std::filesystem::path> configFiles() {
    std::vector<std::filesystem::path> files{"/etc/openal/alsoft.conf"};
    std::string systemFolders = core::processEnvironment("XDG_CONFIG_DIRS");
    if (systemFolders.empty()) {
        systemFolders = "/etc/xdg";
    }
    std::istringstream folders(systemFolders);
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty part would give a path relative to the working directory. For "/a::/b" only
        // /a/alsoft.conf and /b/alsoft.conf are added.
        if (!folder.empty()) {
            files.push_back(std::filesystem::path(folder) / configName);
        }
    }
    const std::string home = core::processEnvironment("HOME");
    if (!home.empty()) {
        files.push_back(std::filesystem::path(home) / ".alsoftrc");
    }
    const std::string userFolder = core::processEnvironment("XDG_CONFIG_HOME");
    if (!userFolder.empty()) {
        files.push_back(std::filesystem::path(userFolder) / configName);
    } else if (!home.empty()) {
        // The .config folder stands in only when XDG_CONFIG_HOME is empty.
        files.push_back(std::filesystem::path(home) / ".config" / configName);
    }
    if (const auto folder = executableFolder()) {
        files.push_back(*folder / configName);
    }
    const std::string named = core::processEnvironment("ALSOFT_CONF");
    if (!named.empty()) {
        files.push_back(named);
    }
    return files;
}

}  // namespace

std::optional<std::filesystem::path> unreadableOpenalConfig() {
    for (const std::filesystem::path& file : configFiles()) {
        std::error_code error;
        // Links are followed, so a link to a regular file passes. The type is none when the status
        // could not be read, and such an entry is passed over.
        const auto type = std::filesystem::status(file, error).type();
        if (type != std::filesystem::file_type::regular &&
            type != std::filesystem::file_type::not_found &&
            type != std::filesystem::file_type::none) {
            return file;
        }
    }
    return std::nullopt;
}

void useShippedOpenalConfig(const std::filesystem::path& shippedFolder) {
    const std::filesystem::path shipped = shippedFolder / configName;
    const auto folder = executableFolder();
    std::error_code error;
    // The test of folder must come before the line that dereferences it.
    if (!core::processEnvironment("ALSOFT_CONF").empty() || !folder ||
        std::filesystem::exists(*folder / configName, error) ||
        !std::filesystem::exists(shipped, error)) {
        return;
    }
    ::setenv("ALSOFT_CONF", shipped.c_str(), 1);
    core::trace("places", std::string("ALSOFT_CONF = ") + shipped.string());
}

}  // namespace platform
