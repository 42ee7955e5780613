#include "core/fileplaces.h"

#include "core/datafiles.h"
#include "core/owntexts.h"
#include "core/settings.h"
#include "core/texts.h"
#include "core/trace.h"
#include "core/usererror.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace core {
namespace {

// The file the shell cannot run without marks a folder of shipped files.
constexpr const char* shippedMark = "sounds.dat";

// Where an install keeps the shipped files, from the executable's folder: "../share/pavena".
constexpr const char* installedShippedFolder = PAVENA_SHIPPED_FROM_BIN;

// The name of the shell's own folder in the user's configuration and data folders.
constexpr const char* ownFolderName = "pavena";

// A name that stands in a folder, also a link to nothing: the place is the one the user made,
// and what is wrong with it is told of that name.
bool present(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::filesystem::path homeFolder(const Environment& environment) {
    const std::string home = environment("HOME");
    if (!home.empty()) {
        return home;
    }
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// An XDG folder: the variable's when it names an absolute path (the only kind the XDG rules
// allow), otherwise its default under the home folder.
std::filesystem::path xdgFolder(const Environment& environment, const char* variable,
                                const std::filesystem::path& home, const char* underHome) {
    const std::filesystem::path named = environment(variable);
    return named.is_absolute() ? named : home / underHome;
}

// Every file found is written to the trace, so that a run can be checked from outside.
std::filesystem::path traced(std::string_view name, const std::filesystem::path& found) {
    trace("file", std::string(name) + " = " + found.string());
    return found;
}

// The working folder's own file when it has one, otherwise the folder's.
std::filesystem::path workingFolderFirst(std::string_view name,
                                         const std::filesystem::path& folder) {
    const std::filesystem::path inWorkingFolder(name);
    return traced(name,
                  folder.empty() || present(inWorkingFolder) ? inWorkingFolder : folder / name);
}

}  // namespace

std::filesystem::path FilePlaces::shipped(std::string_view name) const {
    return workingFolderFirst(name, shippedFolder);
}

std::filesystem::path FilePlaces::kept(std::string_view name) const {
    return traced(name,
                  userDataFolder.empty() ? std::filesystem::path(name) : userDataFolder / name);
}

std::filesystem::path FilePlaces::userData(std::string_view name) const {
    return workingFolderFirst(name, userDataFolder);
}

FilePlaces locateFiles(const std::filesystem::path& executable, const Environment& environment) {
    const std::filesystem::path folder = executable.parent_path();
    const bool holdsShipped = present(folder / shippedMark);
    FilePlaces places;
    if (holdsShipped && ::access(folder.c_str(), W_OK) == 0) {
        places.shippedFolder = folder;
        places.settingsFile = settingsPathFor(executable);
        return places;
    }
    places.installed = true;
    // A portable folder the user cannot write still ships its files.
    places.shippedFolder =
        holdsShipped ? folder : (folder / installedShippedFolder).lexically_normal();
    const std::filesystem::path home = homeFolder(environment);
    const std::filesystem::path configFolder =
        xdgFolder(environment, "XDG_CONFIG_HOME", home, ".config") / ownFolderName;
    const std::filesystem::path dataFolder =
        xdgFolder(environment, "XDG_DATA_HOME", home, ".local/share") / ownFolderName;
    places.settingsFile = configFolder / "pavena.ini";
    places.userDataFolder = dataFolder;
    places.userFolders = {configFolder, dataFolder};
    if (const std::filesystem::path old = settingsPathFor(executable); present(old)) {
        places.oldSettingsFile = old;
    }
    return places;
}

std::vector<FolderNotMade> makeUserFolders(const FilePlaces& places, const Texts& texts) {
    std::vector<FolderNotMade> notMade;
    for (const std::filesystem::path& folder : places.userFolders) {
        std::filesystem::path made;
        for (const std::filesystem::path& part : folder) {
            made /= part;
            std::error_code unknown;
            if (std::filesystem::is_directory(made, unknown)) {
                continue;
            }
            // A file where the folder should be is told as such, not as the first file that
            // cannot be written into it.
            const int reason = present(made)                      ? ENOTDIR
                               : ::mkdir(made.c_str(), 0700) == 0 ? 0
                               : errno == EEXIST                  ? 0
                                                                  : errno;
            if (reason != 0) {
                notMade.push_back({folder, folder.string() + ": " +
                                               texts.own(OwnText::folderCannotBeMade) + " (" +
                                               systemReason(reason, texts) + ")"});
                break;
            }
        }
    }
    return notMade;
}

void tracePlaces(const FilePlaces& places) {
    trace("places", places.installed ? "installed" : "portable");
    trace("places", "shipped files = " + places.shippedFolder.string());
    trace("places", "settings = " + places.settingsFile.string());
    if (!places.oldSettingsFile.empty()) {
        trace("places", "old settings = " + places.oldSettingsFile.string());
    }
    trace("places", "user data = " + places.userDataFolder.string());
}

}  // namespace core
