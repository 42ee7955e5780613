#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace basic {

// The variables and arrays of a running program. Numbers start at 0 and strings empty; an array
// is made by DIM with its upper bounds, each index running from 0 to its bound. The strings of
// a program, in variables and arrays together, hold at most maxTextBytes, so that no program can
// take the shell's memory. A fault throws BasicError naming the line given.
class Variables {
public:
    // For a program of that many variables, numbers and strings together.
    explicit Variables(std::size_t count) : m_numbers(count), m_texts(count) {}

    // What all the strings of a program may hold together.
    static constexpr std::size_t maxTextBytes = 16 * 1024 * 1024;
    // How many elements all the arrays of a program may have together.
    static constexpr std::size_t maxElements = 1'000'000;

    // The variable of that slot.
    double& number(std::size_t slot) { return m_numbers[slot]; }
    const std::string& text(std::size_t slot) const { return m_texts[slot]; }
    void setText(std::size_t slot, std::string value, int line);

    // DIM name(bounds...): a string array when the name ends in "$".
    void dimension(const std::string& name, const std::vector<double>& bounds, int line);
    double& numberElement(const std::string& name, const std::vector<double>& indexes, int line);
    const std::string& textElement(const std::string& name, const std::vector<double>& indexes,
                                   int line);
    void setTextElement(const std::string& name, const std::vector<double>& indexes,
                        std::string value, int line);

private:
    struct Array {
        std::vector<std::size_t> sizes;
        std::vector<double> numbers;
        std::vector<std::string> texts;
    };

    // The array an element is in, and its place there.
    struct Element {
        Array& array;
        std::size_t at;
    };
    Element element(const std::string& name, const std::vector<double>& indexes, int line);
    // Puts the value into place, counting what the strings hold.
    void store(std::string& place, std::string value, int line);

    std::vector<double> m_numbers;
    std::vector<std::string> m_texts;
    std::map<std::string, Array> m_arrays;
    std::size_t m_textBytes = 0;
    std::size_t m_elements = 0;
};

}  // namespace basic
