#pragma once

#include <array>

namespace core {

constexpr int textsPerLanguage = 47;

struct LanguageBlock {
    int base;
    std::array<const char*, textsPerLanguage> texts;
};

// The compiled-in string table: every text the shell shows or speaks on its own behalf.
extern const std::array<LanguageBlock, 3> stringTable;

}  // namespace core
