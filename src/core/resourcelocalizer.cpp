/*
 * Finds texts by number in a map that is built from the compiled-in string table at the first
 * lookup and then kept. The list of languages comes from the same lookup, by asking for each
 * block's first text.
 */
#include "core/resourcelocalizer.h"

#include "core/codepage.h"
#include "core/stringtable.h"

#include <map>

namespace core {

namespace {

constexpr std::int32_t maxTextLength = 255;

const std::map<std::int64_t, std::string>& textsById() {
    static const std::map<std::int64_t, std::string> texts = [] {
        std::map<std::int64_t, std::string> byid;
        for (const LanguageBlock& block : stringTable) {
            for (std::size_t offset = 0; offset < block.texts.size(); ++offset) {
                // The id is base plus offset: offset 7 in the block of base 2000 is 2007. Cutting
                // after the conversion counts single-byte characters, so no character is split.
                byid[block.base + static_cast<std::int64_t>(offset)] =
                    core::utf8ToCp1250(block.texts[offset]).substr(0, maxTextLength);
            }
        }
        return byid;
    }();
    return texts;
}

}  // namespace

std::string ResourceLocalizer::loadString(std::int32_t base, std::int32_t offset) {
    const auto& texts = textsById();
    const auto found = texts.find(static_cast<std::int64_t>(base) + offset);
    return found == texts.end() ? std::string() : found->second;
}

std::vector<LanguageItem> ResourceLocalizer::listLanguages() {
    std::vector<LanguageItem> languages;
    // A missing id gives an empty name, which is what ends this loop.
    for (std::int32_t base = 1000;; base += 1000) {
        std::string name = loadString(base, 0);
        if (name.empty()) {
            break;
        }
        languages.push_back({std::move(name), base});
    }
    return languages;
}

}  // namespace core
