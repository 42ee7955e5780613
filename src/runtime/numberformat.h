#pragma once

#include <string>

namespace runtime {

// The decimal separator of the user's locale, used to print and read numbers.
extern char decimalseparator;

// The text of a number as the BASIC program prints and speaks it: 15 significant digits, the
// fixed form from 1E-4 up to below 1E15, otherwise the exponent form ("1E15", "-1,5E20").
std::string formatnumber(double value);

}  // namespace runtime
