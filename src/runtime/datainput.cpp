/*
 * Splits typed lines at commas and hands out one field per call, as text or as a number. What a
 * call does not take stays in inputBuffer, which both readers share: a goOn call takes from it
 * before the dialog is opened again, while the other modes empty it first. setDataEntry must come
 * before either reader.
 */
#include "runtime/machine.h"

#include "core/texts.h"
#include "runtime/dataentry.h"
#include "runtime/numberformat.h"

#include <QtGlobal>

namespace runtime {

namespace {

void trim(std::string& text) {
    // The cast keeps Windows-1250 letters such as 0xF8: where char is signed they would be
    // negative and count as blanks.
    const auto isblank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    while (first < text.size() && isblank(text[first])) {
        ++first;
    }
    std::size_t last = text.size();
    while (last > first && isblank(text[last - 1])) {
        --last;
    }
    text = text.substr(first, last - first);
}

// Stores the value of text in target; false when it does not read as a number.
bool readValue(const std::string& text, char decimalSeparator, double& target) {
    const auto value = parseNumber(text, decimalSeparator);
    if (value) {
        target = *value;
    }
    return value.has_value();
}

}  // namespace

void Machine::setDataEntry(DataEntry* dialog) {
    m_dataEntry = dialog;
}

std::optional<std::string> Machine::askTypedLine(InputMode mode) {
    if (mode != InputMode::newLine) {
        printOwnText(m_texts.local(core::LocalText::enterData));
    }
    return m_dataEntry->askLine();
}

void Machine::inputtext(std::string& target, InputMode mode) {
    Q_ASSERT(m_dataEntry != nullptr);
    if (mode != InputMode::goOn) {
        inputBuffer.clear();
    } else if (!inputBuffer.empty() && inputBuffer.front() == ',') {
        inputBuffer.erase(0, 1);
    }
    if (inputBuffer.empty()) {
        const auto line = askTypedLine(mode);
        // When the dialog is closed, target keeps its old value.
        if (!line) {
            return;
        }
        inputBuffer = *line;
    }
    const auto comma = inputBuffer.find(',');
    target = inputBuffer.substr(0, comma);
    trim(target);
    // A typed "a, b" gives "a" and leaves " b"; without a comma, npos erases the whole buffer.
    inputBuffer.erase(0, comma == std::string::npos ? std::string::npos : comma + 1);
}

void Machine::inputnumber(double& target, InputMode mode) {
    Q_ASSERT(m_dataEntry != nullptr);
    if (mode != InputMode::goOn) {
        inputBuffer.clear();
    }
    const std::string backup = inputBuffer;
    bool asked = false;
    for (;;) {
        bool success = true;
        if (inputBuffer.empty()) {
            const auto line = askTypedLine(mode);
            if (!line) {
                return;
            }
            asked = true;
            inputBuffer = *line;
            trim(inputBuffer);
            // A line of blanks is an empty line too; the old value must not pass for an answer.
            if (inputBuffer.empty()) {
                target = 0;
            }
            // A typed line that starts with a comma answers 0 for this value: ",5" gives 0 and
            // leaves "5" for the next goOn call.
            if (!inputBuffer.empty() && inputBuffer.front() == ',') {
                target = 0;
                inputBuffer.erase(0, 1);
                return;
            }
        }
        if (!inputBuffer.empty()) {
            if (inputBuffer.front() == ',') {
                inputBuffer.erase(0, 1);
            }
            trim(inputBuffer);
            const auto comma = inputBuffer.find(',');
            // "3, 4" stores 3 and leaves "4". The field is removed even when it does not read, so
            // a bad left-over is not met again.
            if (comma != std::string::npos) {
                success = readValue(inputBuffer.substr(0, comma), decimalSeparator, target);
                inputBuffer.erase(0, comma + 1);
                trim(inputBuffer);
            } else {
                if (inputBuffer.empty()) {
                    target = 0;
                } else {
                    success = readValue(inputBuffer, decimalSeparator, target);
                }
                inputBuffer.clear();
            }
        }
        if (success) {
            return;
        }
        if (!asked) {
            target = 0;
            return;
        }
        // The dialog is asked only if the buffer was empty before the loop, so backup is empty
        // here and the whole rejected line is dropped.
        inputBuffer = backup;
        printOwnText(m_texts.local(core::LocalText::retypeRequest));
    }
}

}  // namespace runtime
