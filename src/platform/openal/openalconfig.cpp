#include "platform/openal/openalconfig.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace platform {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The files in the order OpenAL Soft reads them: the system's, the user's, the one beside the
// executable, and the one the environment names.
std::vector<std::filesystem::path> configFiles() {
    std::vector<std::filesystem::path> files{"/etc/openal/alsoft.conf"};
    std::string systemFolders = environment("XDG_CONFIG_DIRS");
    if (systemFolders.empty()) {
        systemFolders = "/etc/xdg";
    }
    std::istringstream folders(systemFolders);
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty()) {
            files.push_back(std::filesystem::path(folder) / "alsoft.conf");
        }
    }
    const std::string home = environment("HOME");
    if (!home.empty()) {
        files.push_back(std::filesystem::path(home) / ".alsoftrc");
    }
    const std::string userFolder = environment("XDG_CONFIG_HOME");
    if (!userFolder.empty()) {
        files.push_back(std::filesystem::path(userFolder) / "alsoft.conf");
    } else if (!home.empty()) {
        files.push_back(std::filesystem::path(home) / ".config" / "alsoft.conf");
    }
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        files.push_back(executable.parent_path() / "alsoft.conf");
    }
    const std::string named = environment("ALSOFT_CONF");
    if (!named.empty()) {
        files.push_back(named);
    }
    return files;
}

}  // namespace

std::optional<std::filesystem::path> unreadableOpenalConfig() {
    for (const std::filesystem::path& file : configFiles()) {
        std::error_code error;
        const auto type = std::filesystem::status(file, error).type();
        if (type != std::filesystem::file_type::regular &&
            type != std::filesystem::file_type::not_found &&
            type != std::filesystem::file_type::none) {
            return file;
        }
    }
    return std::nullopt;
}

}  // namespace platform
