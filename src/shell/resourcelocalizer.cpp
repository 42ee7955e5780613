/*
 * Finds texts by number, where a language base plus an offset is the id. The first lookup builds
 * one map from the whole table, and later lookups search that map. The current-language lookup
 * takes its base from langbase, which the settings and the language dialog change.
 */
#include "resourcelocalizer.h"

#include "platform/codepage/cp1250.h"
#include "stringtable.h"

#include <map>

namespace shell {

std::int32_t langbase = 1000;

namespace {

constexpr std::int32_t maxtextlength = 255;

const std::map<std::int64_t, std::string>& textsbyid() {
    static const std::map<std::int64_t, std::string> texts = [] {
        std::map<std::int64_t, std::string> byid;
        for (const LanguageBlock& block : stringtable) {
            for (std::size_t offset = 0; offset < block.texts.size(); ++offset) {
                // The cut comes after the conversion, so 255 counts Windows-1250 bytes, one to a
                // character.
                byid[block.base + static_cast<std::int64_t>(offset)] =
                    platform::utf8ToCp1250(block.texts[offset]).substr(0, maxtextlength);
            }
        }
        return byid;
    }();
    return texts;
}

}  // namespace

std::string TResourceLocalizer::loadstr(std::int32_t base, std::int32_t offset) {
    const auto& texts = textsbyid();
    const auto found = texts.find(static_cast<std::int64_t>(base) + offset);
    return found == texts.end() ? std::string() : found->second;
}

std::vector<LanguageItem> TResourceLocalizer::listlanguages() {
    std::vector<LanguageItem> languages;
    for (std::int32_t base = 1000;; base += 1000) {
        // With bases 1000 to 3000 filled, the probe of 4000 ends the loop; a gap would hide the
        // languages after it.
        std::string name = loadstr(base, 0);
        if (name.empty()) {
            break;
        }
        languages.push_back({std::move(name), base});
    }
    return languages;
}

std::string localtext(std::int32_t offset) {
    return TResourceLocalizer::loadstr(langbase, offset);
}

}  // namespace shell
