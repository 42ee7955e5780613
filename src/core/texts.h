#pragma once

#include "core/owntexts.h"
#include "core/resourcelocalizer.h"

#include <QString>
#include <cstdint>
#include <string>

namespace core {

// The language the shell speaks and shows its own texts in. The application owns one, read
// from the settings at start; the environment dialog changes it, and every text looked up
// afterwards follows. Contract: user-interface thread only.
class Texts {
public:
    static constexpr std::int32_t czechBase = 1000;
    static constexpr std::int32_t englishBase = 2000;
    static constexpr std::int32_t slovakBase = 3000;

    explicit Texts(std::int32_t languageBase = czechBase) : m_base(languageBase) {}

    // The string table's base of the language: 1000 Czech, 2000 English, 3000 Slovak.
    std::int32_t languageBase() const { return m_base; }
    void setLanguageBase(std::int32_t base) { m_base = base; }
    // Any base but English's and Slovak's is Czech.
    Language language() const;
    // The language's code as the voices name it: "cs", "en" or "sk".
    std::string languageCode() const;

    // The string table's text (Windows-1250).
    std::string local(LocalText text) const;
    // One of the shell's own texts (UTF-8).
    std::string own(OwnText text) const;
    // The text as a caption.
    QString caption(LocalText text) const;
    QString caption(OwnText text) const;

private:
    std::int32_t m_base;
};

}  // namespace core
