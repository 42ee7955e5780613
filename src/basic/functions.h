#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace basic {

class Host;

// What a built-in function is given: its arguments in the order written, each evaluated when
// the function asks for it.
class Arguments {
public:
    virtual ~Arguments() = default;
    virtual std::size_t count() const = 0;
    virtual double number(std::size_t index) = 0;
    virtual std::string text(std::size_t index) = 0;
    // Ends the call with a fault of the line that made it: the function cannot take the value.
    [[noreturn]] virtual void outOfRange(const std::string& detail) = 0;
};

// A built-in function of BASIC: its name, the arguments it takes and its evaluation together.
struct Function {
    const char* name;
    std::vector<bool> stringArguments;                      // the required ones: true for a string
    int optionalNumbers;                                    // numbers that may follow them
    double (*number)(Host& host, Arguments& arguments);     // for a function that gives a number
    std::string (*text)(Host& host, Arguments& arguments);  // for one that gives a string

    bool returnsString() const { return text != nullptr; }
};

// The built-in function of that name, or none.
const Function* functionNamed(const std::string& name);

}  // namespace basic
