#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The value below which a share q (0 to 1) of the measures fall; -1 when there are none.
inline double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[std::size_t(q * double(values.size() - 1) + 0.5)];
}

inline double median(const std::vector<double>& values) {
    return quantile(values, 0.5);
}

}  // namespace bench
