#pragma once

#include <functional>
#include <string>

namespace core {

// Shows the user a message in a modal box with one OK button and returns when it is closed:
// the program's own conditions, and errors it gets over (a file that cannot be written, a
// facility missing at start-up), whose texts name the file and what is wrong. UTF-8 text.
// Without a shower set, the text goes to standard error.
void showMessage(const std::string& text);
void setMessageShower(std::function<void(const std::string&)> shower);

// Runs a command of the user; an error it raises is shown and ends the command, nothing else.
void reportingErrors(const std::function<void()>& command);

}  // namespace core
