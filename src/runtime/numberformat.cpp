#include "numberformat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace runtime {

char decimalseparator = '.';

namespace {

constexpr int significantdigits = 15;

std::string withoutTrailingZeros(std::string digits) {
    const auto last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 0 : last + 1);
    return digits;
}

}  // namespace

std::string formatnumber(double value) {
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
                                      std::chars_format::scientific, significantdigits - 1);
    const std::string scientific(buffer, result.ptr);
    const auto ePos = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, ePos - 2);
    const int exponent = std::atoi(scientific.c_str() + ePos + 1);
    digits = withoutTrailingZeros(digits);

    std::string text = value < 0 ? "-" : "";
    if (exponent >= significantdigits || exponent < -4) {
        text += digits.substr(0, 1);
        if (digits.size() > 1) {
            text += decimalseparator;
            text += digits.substr(1);
        }
        text += 'E';
        text += std::to_string(exponent);
        return text;
    }

    std::string integerpart;
    std::string fraction;
    if (exponent >= 0) {
        const std::size_t integerdigits = static_cast<std::size_t>(exponent) + 1;
        integerpart = digits.substr(0, std::min(integerdigits, digits.size()));
        integerpart.resize(integerdigits, '0');
        fraction = digits.size() > integerdigits ? digits.substr(integerdigits) : "";
    } else {
        integerpart = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    text += integerpart;
    if (!fraction.empty()) {
        text += decimalseparator;
        text += fraction;
    }
    return text;
}

}  // namespace runtime
