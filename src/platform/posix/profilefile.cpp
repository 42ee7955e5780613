/*
 * Looks up and changes settings in an INI file held as plain lines, parsed again at each lookup,
 * so comments, blank lines and order survive a write. A lookup goes from readLines through
 * findsection to keyLine; a write gets the same lines from linesToChange, edits them with setLine
 * and hands them to store. Both paths share one cache: the last lines together with the file
 * version they came from. Reads may come from the old file, but store writes to m_path, so after a
 * first successful write reads move there.
 */
#include "platform/posix/profilefile.h"

#include "core/atomicfile.h"
#include "core/datafiles.h"
#include "core/profilevalues.h"
#include "core/texts.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    // A character other than a blank exists by now, so last is valid and not before first: "  ab "
    // gives first 2, last 3, length 2.
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The name of a "[section]" line; none for any other line.
std::optional<std::string> sectionName(const std::string& line) {
    const std::string text = trimmed(line);
    if (text.empty() || text.front() != '[') {
        return std::nullopt;
    }
    // "[Speech]" closes at 7 and yields the 6 characters from 1. A line without "]" still counts
    // as a header, named by all that follows the bracket; text after a "]" is ignored.
    const auto close = text.find(']');
    return trimmed(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

struct KeyLine {
    std::string key;
    std::string value;
};

std::optional<KeyLine> keyLine(const std::string& line) {
    // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c".
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
        return std::nullopt;
    }
    // Trimming comes before the quote test, so blanks outside the quotes go and those inside stay.
    // The size check below keeps a lone quote character as a value.
    std::string value = trimmed(line.substr(equals + 1));
    // A value in matching quotes reads without them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return KeyLine{trimmed(line.substr(0, equals)), value};
}

// Where a section starts and ends: [header, end) in the lines; none when it is missing.
struct SectionSpan {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionSpan> findsection(const std::vector<std::string>& lines,
                                       const std::string& section) {
    // The first section of a matching name wins. For "[A]", "x=1", "", "[B]" the span of A is {0,
    // 3}: a trailing blank line belongs to the section before it.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name || !core::sameSettingsName(*name, section)) {
            continue;
        }
        std::size_t end = i + 1;
        while (end < lines.size() && !sectionName(lines[end])) {
            ++end;
        }
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

}  // namespace

ProfileFile::ProfileFile(std::filesystem::path path, const core::Texts& texts,
                         const core::SaveSteps& steps, std::filesystem::path oldPath)
    : m_path(std::move(path)), m_oldPath(std::move(oldPath)), m_texts(texts), m_steps(steps) {}

const std::filesystem::path& ProfileFile::readPath() const {
    // The error_code overloads keep a failed lookup from throwing; it counts as a file that is not
    // there.
    std::error_code error;
    if (m_oldPath.empty() || std::filesystem::exists(m_path, error)) {
        return m_path;
    }
    // An old file that cannot be read would keep the user from ever having settings of their
    // own: it is passed over.
    const bool readable = std::filesystem::is_regular_file(m_oldPath, error) &&
                          ::access(m_oldPath.c_str(), R_OK) == 0;
    return readable ? m_oldPath : m_path;
}

bool ProfileFile::readsOldFile() const {
    // Compares addresses, not path text: readPath returns a reference to one of the two members,
    // and must keep doing so for this to work.
    return &readPath() == &m_oldPath;
}

bool ProfileFile::exists() const {
    std::error_code error;
    return std::filesystem::exists(readPath(), error);
}

std::string ProfileFile::path() const {
    return m_path.string();
}

bool ProfileFile::Version::operator==(const Version& other) const {
    // Device and inode tell a replaced file, or the old file from the new, even when size and time
    // agree. The mode is left out: it serves problemOf alone.
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<ProfileFile::Version> ProfileFile::versionOf(const std::filesystem::path& file) {
    struct stat status = {};
    if (::stat(file.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return Version{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_mode};
}

// From the one look at the file that each read takes.
std::string ProfileFile::problemOf(const std::filesystem::path& file,
                                   const std::optional<Version>& version) const {
    // A file that cannot be looked up is no problem to report here; in readLines the open that
    // follows decides.
    if (!version) {
        return {};
    }
    // Tested before anything is opened, as opening a FIFO without a writer would block.
    if (!S_ISREG(version->mode)) {
        return core::notRegularFile(file, m_texts);
    }
    // The limit itself still passes: 1048576 bytes are read, 1048577 are refused.
    if (std::uintmax_t(version->size) > largestSize) {
        return m_texts.own(core::OwnText::fileTooLarge);
    }
    return {};
}

std::string ProfileFile::problem() const {
    const std::filesystem::path& file = readPath();
    return problemOf(file, versionOf(file));
}

// The file is chosen once for the whole read: the user's own may appear meanwhile.
std::optional<std::vector<std::string>> ProfileFile::readLines() const {
    const std::filesystem::path& source = readPath();
    // Taken before the content is read: if the file changes during the read, the stored version is
    // the older one and the next call reads again.
    const auto version = versionOf(source);
    if (!problemOf(source, version).empty()) {
        return std::nullopt;
    }
    // Without a version on both sides there is no match, so the file is read again.
    if (version && m_readVersion && *version == *m_readVersion) {
        return m_readLines;
    }
    std::ifstream file(source, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    // Reaching the end of the file sets eof and fail but not bad, so this catches real read
    // errors; the cache is then left as it was.
    if (file.bad()) {
        return std::nullopt;
    }
    m_readVersion = version;
    m_readLines = lines;
    return lines;
}

std::optional<std::string> ProfileFile::read(const std::string& section,
                                             const std::string& key) const {
    const auto lines = readLines();
    if (!lines) {
        return std::nullopt;
    }
    const auto span = findsection(*lines, section);
    if (!span) {
        return std::nullopt;
    }
    // The first matching key wins, as in setLine, so a read finds the line a write changed.
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        const auto entry = keyLine((*lines)[i]);
        if (entry && core::sameSettingsName(entry->key, key)) {
            return entry->value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> ProfileFile::linesToChange() const {
    // No file yet means starting from no lines, and the write creates it. This has to be told
    // apart from a file that exists but fails to read, which must throw.
    if (!exists()) {
        return {};
    }
    auto existing = readLines();
    if (!existing) {
        // The file that failed may be the old one, so the reason names it while the message itself
        // is about path().
        const std::string read = readPath().string();
        const std::string why = problem();
        throw core::FileWriteError(core::fileMessage(
            m_texts, path(), core::FileProblem::cannotBeWritten,
            why.empty() ? core::fileMessage(m_texts, read, core::FileProblem::cannotBeRead)
                        : read + ": " + why));
    }
    return std::move(*existing);
}

void ProfileFile::store(std::vector<std::string> lines) {
    std::ostringstream text;
    for (const std::string& line : lines) {
        text << line << '\n';
    }
    core::writeFileAtomically(m_path, text.str(), m_texts, m_steps);
    // Recording the new version lets the next read use the cache instead of reading back what was
    // just written. If the write throws, neither cache field has been touched.
    m_readVersion = versionOf(m_path);
    m_readLines = std::move(lines);
}

void ProfileFile::keepOwnCopy() {
    // With no entries to set, the lines go unchanged from whichever file is read to m_path.
    store(linesToChange());
}

void ProfileFile::write(const std::vector<core::SettingsEntry>& entries) {
    std::vector<std::string> lines = linesToChange();
    // All entries are applied in memory and stored once, so a failure leaves none of them half
    // written. For a key given twice, the later entry wins.
    for (const core::SettingsEntry& entry : entries) {
        setLine(lines, entry.section, entry.key, entry.value);
    }
    store(std::move(lines));
}

void ProfileFile::setLine(std::vector<std::string>& lines, const std::string& section,
                          const std::string& key, const std::string& value) {
    const std::string newLine = key + "=" + value;
    const auto span = findsection(lines, section);
    if (!span) {
        // A blank line sets the new section apart, unless the file is empty or already ends in
        // one.
        if (!lines.empty() && !trimmed(lines.back()).empty()) {
            lines.emplace_back();
        }
        lines.push_back("[" + section + "]");
        lines.push_back(newLine);
    } else {
        // Ends up just past the section's last line that is not blank, so a new key lands before
        // the blank lines leading to the next header. With "[A]", "x=1", "", "[B]" it becomes 2.
        std::size_t insertat = span->header + 1;
        bool replaced = false;
        for (std::size_t i = span->header + 1; i < span->end; ++i) {
            const auto entry = keyLine(lines[i]);
            if (entry && core::sameSettingsName(entry->key, key)) {
                // Keeps the key as the file spells it, which may differ from the caller's in
                // letter case.
                lines[i] = entry->key + "=" + value;
                replaced = true;
                break;
            }
            if (!trimmed(lines[i]).empty()) {
                insertat = i + 1;
            }
        }
        if (!replaced) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertat), newLine);
        }
    }
}

}  // namespace platform
