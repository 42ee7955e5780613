#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

// The base of the current language: 1000 Czech, 2000 English, 3000 Slovak.
extern std::int32_t langbase;

struct LanguageItem {
    std::string name;  // Windows-1250
    std::int32_t base;
};

class TResourceLocalizer {
public:
    TResourceLocalizer() = delete;

    // The text with the id base + offset as Windows-1250 bytes; empty when there is none.
    static std::string loadstr(std::int32_t base, std::int32_t offset);

    // The languages found by probing the bases 1000, 2000, ... up to the first without a name.
    static std::vector<LanguageItem> listlanguages();
};

// The text at offset in the current language.
std::string localtext(std::int32_t offset);

}  // namespace shell
