#include "core/datafiles.h"

#include "core/texts.h"
#include "core/usererror.h"

namespace core {

bool fileIsThere(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) || error;
}

std::string notRegularFile(const std::filesystem::path& path, const Texts& texts) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    switch (status.type()) {
        case std::filesystem::file_type::regular:
        case std::filesystem::file_type::not_found:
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

std::string fileMessage(const Texts& texts, const std::string& file, FileProblem problem,
                        const std::string& detail) {
    const OwnText said = problem == FileProblem::cannotBeOpened    ? OwnText::fileCannotBeOpened
                         : problem == FileProblem::cannotBeRead    ? OwnText::fileCannotBeRead
                         : problem == FileProblem::cannotBeWritten ? OwnText::fileCannotBeWritten
                                                                   : OwnText::fileDamaged;
    return file + ": " + texts.own(said) + (detail.empty() ? "" : " (" + detail + ")");
}

}  // namespace core
