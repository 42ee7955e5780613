/*
 * Keeps the values of a running program and bounds the memory they take. dimension lays an array
 * out as one flat vector, and element turns a list of indexes into a position in it for the
 * methods that read or set elements. Strings from setText and setTextElement both go through
 * store, which keeps m_textBytes equal to the length of all strings held. Limits are checked
 * before anything is stored, so a value or DIM over a limit leaves the old contents in place.
 */
#include "basic/variables.h"

#include "basic/basicerror.h"

#include <cmath>

namespace basic {
namespace {

// "a(3, 11)", as the fault names the element.
std::string written(const std::string& name, const std::vector<double>& indexes) {
    std::string text = name + "(";
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const double index = std::trunc(indexes[i]);
        // Converting a double beyond the range of long long is undefined, so an index of 1e15 or
        // more, or NaN, is written as "…".
        text += (i > 0 ? ", " : "") + (std::abs(index) < 1e15
                                           ? std::to_string(static_cast<long long>(index))
                                           : std::string("…"));
    }
    return text + ")";
}

}  // namespace

void Variables::setText(std::size_t slot, std::string value, int line) {
    store(m_texts[slot], std::move(value), line);
}

void Variables::dimension(const std::string& name, const std::vector<double>& bounds, int line) {
    if (m_arrays.contains(name)) {
        throw BasicError(Fault::arrayTwice, line, name);
    }
    Array array;
    std::size_t count = 1;
    for (const double bound : bounds) {
        const double whole = std::trunc(bound);
        // The negated range test also catches NaN, which fails both comparisons. A bound of -0.5
        // truncates to zero and passes.
        if (!(whole >= 0 && whole < double(maxElements))) {
            throw BasicError(Fault::outOfRange, line, "DIM " + written(name, bounds));
        }
        array.sizes.push_back(static_cast<std::size_t>(whole) + 1);
        count *= array.sizes.back();
        // Checked after each bound, so count is at most maxElements before the next multiplication
        // and the product stays within 10^12.
        if (m_elements + count > maxElements) {
            throw BasicError(Fault::outOfMemory, line);
        }
    }
    m_elements += count;
    if (name.back() == '$') {
        array.texts.resize(count);
    } else {
        array.numbers.resize(count);
    }
    m_arrays.emplace(name, std::move(array));
}

Variables::Element Variables::element(const std::string& name, const std::vector<double>& indexes,
                                      int line) {
    const auto found = m_arrays.find(name);
    if (found == m_arrays.end()) {
        throw BasicError(Fault::arrayWithoutDim, line, name);
    }
    Array& array = found->second;
    if (indexes.size() != array.sizes.size()) {
        throw BasicError(Fault::arrayIndex, line, written(name, indexes));
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const double index = std::trunc(indexes[i]);
        if (!(index >= 0 && index < double(array.sizes[i]))) {
            throw BasicError(Fault::arrayIndex, line, written(name, indexes));
        }
        // The last index varies fastest: after DIM a(3, 11) the sizes are 4 and 12, so a(2, 5) is
        // at 2 * 12 + 5 = 29 of 48.
        at = at * array.sizes[i] + static_cast<std::size_t>(index);
    }
    return {array, at};
}

double& Variables::numberElement(const std::string& name, const std::vector<double>& indexes,
                                 int line) {
    const Element found = element(name, indexes, line);
    return found.array.numbers[found.at];
}

const std::string& Variables::textElement(const std::string& name,
                                          const std::vector<double>& indexes, int line) {
    const Element found = element(name, indexes, line);
    return found.array.texts[found.at];
}

void Variables::setTextElement(const std::string& name, const std::vector<double>& indexes,
                               std::string value, int line) {
    const Element found = element(name, indexes, line);
    store(found.array.texts[found.at], std::move(value), line);
}

void Variables::store(std::string& place, std::string value, int line) {
    if (value.size() > maxStringLength) {
        throw BasicError(Fault::stringTooLong, line);
    }
    // The old string is already counted in m_textBytes, so it comes off first: with 100 bytes
    // held, replacing 10 by 4 gives 94.
    const std::size_t held = m_textBytes - place.size() + value.size();
    if (held > maxTextBytes) {
        throw BasicError(Fault::outOfMemory, line);
    }
    m_textBytes = held;
    place = std::move(value);
}

}  // namespace basic
