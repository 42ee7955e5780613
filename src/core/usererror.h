#pragma once

#include <stdexcept>

namespace core {

// An error raised for the user: its words, in the user's language, name the file or the thing
// and what is wrong, and are what the user is shown. Any other exception is a fault of the
// program, whose own words go to the trace only.
class UserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace core
