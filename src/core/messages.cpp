#include "core/messages.h"

#include "core/trace.h"

#include <exception>
#include <iostream>

namespace core {
namespace {
std::function<void(const std::string&)> currentShower;
}

void showMessage(const std::string& text) {
    trace("message", text);
    if (currentShower) {
        currentShower(text);
    } else {
        std::cerr << text << '\n';
    }
}

void setMessageShower(std::function<void(const std::string&)> shower) {
    currentShower = std::move(shower);
}

void reportingErrors(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        showMessage(error.what());
    }
}

}  // namespace core
