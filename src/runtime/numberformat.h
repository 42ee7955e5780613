#pragma once

#include <optional>
#include <string>
#include <string_view>

// Numbers as the BASIC program prints and reads them. Our own code with the separator passed
// in, never the process's locale, so that results do not change with whatever set it.
namespace runtime {

// The decimal separator of the locale the environment names for numbers (LC_ALL, LC_NUMERIC,
// LANG): a comma for Czech and Slovak, a full stop where nothing else is known.
char localeDecimalSeparator();

// The text of a number as the BASIC program prints and speaks it: 15 significant digits, the
// fixed form from 1E-4 up to below 1E15, otherwise the exponent form ("1E15", "-1,5E20").
std::string formatNumber(double value, char decimalSeparator);

// A typed number: blanks around it, an optional sign, digits with the separator, an optional
// exponent; nothing else, and nothing beyond the range of a double.
std::optional<double> parseNumber(std::string_view text, char decimalSeparator);

}  // namespace runtime
