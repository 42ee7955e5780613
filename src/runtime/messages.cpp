/*
 * Sends messages to a replaceable shower, or to standard error while none is set, and turns a
 * command's standard exceptions into such messages.
 */
#include "messages.h"

#include <exception>
#include <iostream>

namespace runtime {
namespace {
std::function<void(const std::string&)> currentshower;
}

void showmessage(const std::string& text) {
    if (currentshower) {
        currentshower(text);
    } else {
        std::cerr << text << '\n';
    }
}

// An empty function brings back standard error.
void setmessageshower(std::function<void(const std::string&)> shower) {
    currentshower = std::move(shower);
}

void reportingerrors(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        showmessage(error.what());
    }
}

}  // namespace runtime
