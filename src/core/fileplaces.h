#pragma once

#include "core/environment.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class Texts;

// Where the shell finds the files it ships and keeps the files of its user.
//
// Run from a portable folder (the executable's folder holds the shipped files and can be
// written: the build's run folder, or a copy of it on a USB stick), everything is where it always
// was: the settings beside the executable, ram.dat and data.dta in the working folder. Installed
// (bin/ beside share/pavena/, or a folder the user cannot write), the settings go to the user's
// configuration folder and ram.dat to the user's data folder, where Linux keeps them. Either way
// a shipped file in the working folder wins, so that a teacher's own table or sounds are used.
// The default places are the working folder's, which is what the tests of the parts use.
struct FilePlaces {
    bool installed = false;
    // The folder of the shipped files; empty when the working folder is the only one.
    std::filesystem::path shippedFolder;
    // The folder of the user's data (ram.dat, data.dta); empty for the working folder.
    std::filesystem::path userDataFolder;
    std::filesystem::path settingsFile = "pavena.ini";
    // Installed: the settings file beside the executable, which is read while the user has no
    // settings file of their own yet, and left where it is. Empty when there is none.
    std::filesystem::path oldSettingsFile;
    // Installed: the user's folders, made when they are missing.
    std::vector<std::filesystem::path> userFolders;

    // A shipped file (a table, the sounds, a lesson): the working folder's own when it has one,
    // otherwise the one in the shipped folder.
    std::filesystem::path shipped(std::string_view name) const;

    // A file the shell keeps for the user (ram.dat).
    std::filesystem::path kept(std::string_view name) const;

    // A file of the user's data the program reads (data.dta): the working folder's own when it
    // has one, otherwise the one in the user's data folder.
    std::filesystem::path userData(std::string_view name) const;
};

// Works out the places for the executable at that path, from HOME and the XDG folders of the
// environment, and the file system as it stands.
FilePlaces locateFiles(const std::filesystem::path& executable, const Environment& environment);

// A user's folder that could not be made, and the words telling it, in the language of texts.
struct FolderNotMade {
    std::filesystem::path folder;
    std::string message;
};

// Makes the user's folders that are missing, for the user alone (as the XDG folders are made),
// each that can be made even where another cannot; returns those that could not.
std::vector<FolderNotMade> makeUserFolders(const FilePlaces& places, const Texts& texts);

// Writes every place to the trace, so that a run can be checked from outside.
void tracePlaces(const FilePlaces& places);

}  // namespace core
