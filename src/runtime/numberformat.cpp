#include "runtime/numberformat.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace runtime {

char decimalSeparator = '.';

namespace {

constexpr int significantDigits = 15;

std::string withoutTrailingZeros(std::string digits) {
    const auto last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 0 : last + 1);
    return digits;
}

std::string numberLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

bool isdigit(char c) {
    return c >= '0' && c <= '9';
}

// Where a run of digits ends.
std::size_t skipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isdigit(text[at])) {
        ++at;
    }
    return at;
}

}  // namespace

char localeDecimalSeparator() {
    const std::string name = numberLocaleName();
    if (locale_t locale = newlocale(LC_NUMERIC_MASK, name.c_str(), nullptr)) {
        const std::string radix = nl_langinfo_l(RADIXCHAR, locale);
        freelocale(locale);
        return radix.size() == 1 ? radix[0] : '.';
    }
    // A locale that is named but not installed: its language still tells.
    return name.starts_with("cs") || name.starts_with("sk") ? ',' : '.';
}

std::optional<double> parseNumber(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Rewritten for the standard library, which reads only a full stop and no plus sign.
    std::string number;
    std::size_t at = 0;
    if (text[at] == '+' || text[at] == '-') {
        if (text[at] == '-') {
            number += '-';
        }
        ++at;
    }
    const std::size_t integerEnd = skipDigits(text, at);
    bool digits = integerEnd > at;
    number.append(text.substr(at, integerEnd - at));
    at = integerEnd;
    if (at < text.size() && text[at] == decimalSeparator) {
        const std::size_t fractionEnd = skipDigits(text, at + 1);
        number += '.';
        number.append(text.substr(at + 1, fractionEnd - at - 1));
        digits = digits || fractionEnd > at + 1;
        at = fractionEnd;
    }
    if (!digits) {
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        number += 'e';
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            number += text[at];
            ++at;
        }
        const std::size_t exponentEnd = skipDigits(text, at);
        if (exponentEnd == at) {
            return std::nullopt;
        }
        number.append(text.substr(at, exponentEnd - at));
        at = exponentEnd;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string formatNumber(double value) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }

    // "d.ddddddddddddddde[+-]x": rounded to 15 significant digits by the standard library.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, significantDigits - 1);
    const std::string scientific(buffer, result.ptr);
    const auto ePos = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, ePos - 2);
    const int exponent = std::atoi(scientific.c_str() + ePos + 1);
    digits = withoutTrailingZeros(digits);

    std::string text = value < 0 ? "-" : "";
    if (exponent >= significantDigits || exponent < -4) {
        text += digits.substr(0, 1);
        if (digits.size() > 1) {
            text += decimalSeparator;
            text += digits.substr(1);
        }
        text += 'E';
        text += std::to_string(exponent);
        return text;
    }

    std::string integerPart;
    std::string fraction;
    if (exponent >= 0) {
        const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
        integerPart = digits.substr(0, std::min(integerDigits, digits.size()));
        integerPart.resize(integerDigits, '0');
        fraction = digits.size() > integerDigits ? digits.substr(integerDigits) : "";
    } else {
        integerPart = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    text += integerPart;
    if (!fraction.empty()) {
        text += decimalSeparator;
        text += fraction;
    }
    return text;
}

}  // namespace runtime
