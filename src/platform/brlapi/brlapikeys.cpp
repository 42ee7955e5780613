/*
 * Turns one BrlAPI key code into a request the program understands, or into nothing. Codes of the
 * command type go to commandKey; the others are read as X keysyms, first for enter and backspace,
 * then for a character. Both ways lead to typedCell when the key carries braille dots, so a typed
 * cell looks the same whichever way it came. Nothing is kept between calls.
 */
#include "platform/brlapi/brlapikeys.h"

#include <brlapi.h>
#include <QString>

namespace platform {
namespace {

constexpr std::uint32_t backspaceKeysym = 0xFF08;
constexpr std::uint32_t returnKeysym = 0xFF0D;
constexpr std::uint32_t keypadEnterKeysym = 0xFF8D;
constexpr char32_t braillePatterns = 0x2800;
constexpr char32_t braillePatternsEnd = 0x2900;

// Dots 1 to 6 of an ISO 11548-1 cell, ascending; dots 7 and 8 have no place in a six-dot table.
std::string dotsOf(unsigned cell) {
    // Bit 0 is dot 1, so cell 0x13 (bits 0, 1 and 4) gives "125".
    std::string dots;
    for (int dot = 0; dot < 6; ++dot) {
        if ((cell & (1U << dot)) != 0) {
            dots += static_cast<char>('1' + dot);
        }
    }
    // A cell with no dots, or with dots 7 and 8 alone, becomes a space, so the dots are never an
    // empty string.
    return dots.empty() ? std::string(" ") : dots;
}

braille::DisplayKey keyOfKind(braille::DisplayKey::Kind kind) {
    braille::DisplayKey key;
    key.kind = kind;
    return key;
}

braille::DisplayKey typedCell(unsigned cell) {
    braille::DisplayKey key = keyOfKind(braille::DisplayKey::Kind::cell);
    key.dots = dotsOf(cell);
    return key;
}

std::optional<braille::DisplayKey> commandKey(std::uint64_t code) {
    using Kind = braille::DisplayKey::Kind;
    // Routing and pass-dots carry a value in their argument bits, so they are recognised by block
    // alone, before the switch compares whole codes.
    const std::uint64_t block = code & BRLAPI_KEY_CMD_BLK_MASK;
    const auto argument = static_cast<unsigned>(code & BRLAPI_KEY_CMD_ARG_MASK);
    if (block == BRLAPI_KEY_CMD_ROUTE) {
        braille::DisplayKey key = keyOfKind(Kind::route);
        key.cell = static_cast<int>(argument);
        return key;
    }
    if (block == BRLAPI_KEY_CMD_PASSDOTS) {
        return typedCell(argument);
    }
    switch (code & BRLAPI_KEY_CODE_MASK) {
        case BRLAPI_KEY_CMD_LNUP:
            return keyOfKind(Kind::lineUp);
        case BRLAPI_KEY_CMD_LNDN:
            return keyOfKind(Kind::lineDown);
        case BRLAPI_KEY_CMD_FWINLT:
            return keyOfKind(Kind::panLeft);
        case BRLAPI_KEY_CMD_FWINRT:
            return keyOfKind(Kind::panRight);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<braille::DisplayKey> displayKeyOf(std::uint64_t code) {
    if ((code & BRLAPI_KEY_TYPE_MASK) == BRLAPI_KEY_TYPE_CMD) {
        return commandKey(code);
    }
    const auto keysym = static_cast<std::uint32_t>(code & BRLAPI_KEY_CODE_MASK);
    // These keysyms lie outside both character ranges below and would otherwise be dropped.
    if (keysym == returnKeysym || keysym == keypadEnterKeysym) {
        return keyOfKind(braille::DisplayKey::Kind::enter);
    }
    if (keysym == backspaceKeysym) {
        return keyOfKind(braille::DisplayKey::Kind::backspace);
    }
    char32_t character = 0;
    if ((keysym & BRLAPI_KEY_SYM_UNICODE) != 0) {
        // The Unicode flag is a single bit, so one less than it masks the character: 0x01002813
        // gives 0x2813.
        character = keysym & (BRLAPI_KEY_SYM_UNICODE - 1);
    } else if (keysym >= 0x20 && keysym < 0x100) {
        // Latin-1 keysyms are their characters.
        character = keysym;
    } else {
        return std::nullopt;
    }
    // The offset into the pattern block is the cell itself: 0x2813 gives 0x13, dots 125.
    if (character >= braillePatterns && character < braillePatternsEnd) {
        return typedCell(static_cast<unsigned>(character - braillePatterns));
    }
    braille::DisplayKey key = keyOfKind(braille::DisplayKey::Kind::character);
    key.character = QString::fromUcs4(&character, 1).toStdString();
    return key;
}

}  // namespace platform
