/*
 * Tells whether a data file can be used and words what is wrong with it in the user's language.
 * Paths are looked at through the file system without opening them, and messages are built by
 * joining a file name, a colon and a text from Texts. The functions share no state beyond a
 * constant table of errno translations, so they can be called in any order.
 */
#include "core/datafiles.h"

#include "core/texts.h"
#include "core/usererror.h"

#include <cerrno>
#include <cstring>

namespace core {

namespace {

struct Reason {
    int error;
    const char* czech;
    const char* slovak;
};

// Searched from the top by errno, so the order of rows does not matter while each value stands
// once. A new row needs both languages.
constexpr Reason reasons[] = {
    {ENOSPC, "na disku není místo", "na disku nie je miesto"},
    {EDQUOT, "překročena kvóta disku", "prekročená kvóta disku"},
    {EACCES, "přístup odepřen", "prístup odmietnutý"},
    {EPERM, "operace není povolena", "operácia nie je povolená"},
    {EROFS, "systém souborů je jen pro čtení", "systém súborov je len na čítanie"},
    {ENOTDIR, "není to složka", "nie je to priečinok"},
    {ENOENT, "soubor nebo složka neexistuje", "súbor alebo priečinok neexistuje"},
    {EISDIR, "je to složka", "je to priečinok"},
    {ELOOP, "příliš mnoho úrovní symbolických odkazů", "príliš veľa úrovní symbolických odkazov"},
    {EIO, "chyba vstupu nebo výstupu", "chyba vstupu alebo výstupu"},
    {ENAMETOOLONG, "příliš dlouhé jméno souboru", "príliš dlhý názov súboru"},
    {EEXIST, "soubor už existuje", "súbor už existuje"},
};

}  // namespace

std::string systemReason(int error, const Texts& texts) {
    const Language language = texts.language();
    if (language != Language::english) {
        for (const Reason& reason : reasons) {
            if (reason.error == error) {
                return language == Language::slovak ? reason.slovak : reason.czech;
            }
        }
    }
    // English takes this way for every error, Czech and Slovak only for one the table lacks.
    return std::strerror(error);
}

bool fileIsThere(const std::filesystem::path& path) {
    std::error_code error;
    // A link to itself makes exists return false with error set, which counts as there; a missing
    // file leaves error clear and gives false.
    return std::filesystem::exists(path, error) || error;
}

std::string notRegularFile(const std::filesystem::path& path, const Texts& texts) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    switch (status.type()) {
        case std::filesystem::file_type::regular:
        case std::filesystem::file_type::not_found:
        // The type could not be found out. No complaint is made here, so that the attempt to open
        // the file can give the system's reason.
        case std::filesystem::file_type::none:
            return {};
        case std::filesystem::file_type::directory:
            return texts.own(OwnText::fileIsFolder);
        default:
            return texts.own(OwnText::fileIsNotRegular);
    }
}

void requireRegularFile(const std::filesystem::path& path, const Texts& texts) {
    const std::string why = notRegularFile(path, texts);
    if (!why.empty()) {
        throw core::UserError(path.string() + ": " + why);
    }
}

void requireLastLineEnded(const std::string& content, const std::string& file, std::size_t lines,
                          const Texts& texts) {
    if (!content.empty() && content.back() != '\n') {
        throw UserError(file + ":" + std::to_string(lines) + ": " +
                        texts.own(OwnText::entryCutShort));
    }
}

std::string fileMessage(const Texts& texts, const std::string& file, FileProblem problem,
                        const std::string& detail) {
    const OwnText said = problem == FileProblem::cannotBeOpened    ? OwnText::fileCannotBeOpened
                         : problem == FileProblem::cannotBeRead    ? OwnText::fileCannotBeRead
                         : problem == FileProblem::cannotBeWritten ? OwnText::fileCannotBeWritten
                                                                   : OwnText::fileDamaged;
    return file + ": " + texts.own(said) + (detail.empty() ? "" : " (" + detail + ")");
}

}  // namespace core
