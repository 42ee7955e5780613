#include "runtime/numberformat.h"

#include "core/environment.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace runtime {

namespace {

constexpr int significantDigits = 15;

std::string withoutTrailingZeros(std::string digits) {
    const auto last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 0 : last + 1);
    return digits;
}

std::string numberLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        if (std::string value = core::processEnvironment(variable); !value.empty()) {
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

// The digits of "d.dddde[+-]x" with the given number of significant digits, and x.
std::pair<std::string, int> scientificDigits(double magnitude, int count) {
    // The exact expansion of a double has at most 767 significant digits.
    char buffer[800];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, count - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto exponentAt = scientific.find('e');
    std::string digits(scientific.substr(0, 1));
    if (exponentAt > 2) {
        digits.append(scientific.substr(2, exponentAt - 2));
    }
    int exponent = 0;
    const std::string_view written = scientific.substr(exponentAt + 1);
    // from_chars reads no plus sign.
    const std::size_t sign = written.starts_with('+') ? 1 : 0;
    std::from_chars(written.data() + sign, written.data() + written.size(), exponent);
    return {digits, exponent};
}

// The 15 significant digits of a positive number and its decimal exponent, rounded as the
// general number form rounds: to nearest, and an exact half away from zero (the standard
// library rounds an exact half to even).
std::pair<std::string, int> significantDigitsOf(double magnitude) {
    auto [digits, exponent] = scientificDigits(magnitude, significantDigits);
    // Only a number whose 17 digits end in "50" can be an exact half; the full expansion, which
    // takes longer to write, is made for those alone.
    const std::string seventeen = scientificDigits(magnitude, significantDigits + 2).first;
    if (seventeen.compare(significantDigits, 2, "50") != 0) {
        return {digits, exponent};
    }
    const auto [exact, exactExponent] = scientificDigits(magnitude, 767);
    const bool exactHalf = exact.size() > significantDigits && exact[significantDigits] == '5' &&
                           exact.find_first_not_of('0', significantDigits + 1) == std::string::npos;
    if (!exactHalf) {
        return {digits, exponent};
    }
    std::string rounded = exact.substr(0, significantDigits);
    int at = significantDigits - 1;
    while (at >= 0 && rounded[static_cast<std::size_t>(at)] == '9') {
        rounded[static_cast<std::size_t>(at--)] = '0';
    }
    if (at < 0) {
        return {"1" + rounded.substr(1), exactExponent + 1};
    }
    ++rounded[static_cast<std::size_t>(at)];
    return {rounded, exactExponent};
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

std::optional<double> parseNumber(std::string_view text, char decimalSeparator) {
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

std::string formatNumber(double value, char decimalSeparator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }

    auto [digits, exponent] = significantDigitsOf(std::fabs(value));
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
