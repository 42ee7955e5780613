#include "core/datafiles.h"

#include "core/owntexts.h"

#include <stdexcept>

namespace core {

std::string notRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    switch (status.type()) {
        case std::filesystem::file_type::regular:
        case std::filesystem::file_type::not_found:
        case std::filesystem::file_type::none:
            return {};
        case std::filesystem::file_type::directory:
            return ownText(OwnText::fileIsFolder);
        default:
            return ownText(OwnText::fileIsNotRegular);
    }
}

void requireRegularFile(const std::filesystem::path& path) {
    const std::string why = notRegularFile(path);
    if (!why.empty()) {
        throw std::runtime_error(path.string() + ": " + why);
    }
}

}  // namespace core
