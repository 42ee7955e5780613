#pragma once

#include <array>

namespace shell {

constexpr int textsperlanguage = 47;

struct LanguageBlock {
    int base;
    std::array<const char*, textsperlanguage> texts;
};

// The compiled-in string table: every text the shell shows or speaks on its own behalf.
extern const std::array<LanguageBlock, 3> stringtable;

}  // namespace shell
