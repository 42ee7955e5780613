#include "datainput.h"

#include "dataentry.h"
#include "numberformat.h"
#include "printing.h"
#include "shell/resourcelocalizer.h"

#include <QtGlobal>

namespace runtime {

std::string inputbuffer;

namespace {

constexpr int dataprompt = 23;
constexpr int retyperequest = 44;

DataEntry* dataentry = nullptr;

void trim(std::string& text) {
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
bool readvalue(const std::string& text, double& target) {
    const auto value = parsenumber(text);
    if (value) {
        target = *value;
    }
    return value.has_value();
}

}  // namespace

void setdataentry(DataEntry* dialog) {
    dataentry = dialog;
}

void inputnumber(double& target, std::uint8_t mode) {
    Q_ASSERT(dataentry != nullptr);
    if (mode == 0 || mode == 2) {
        inputbuffer.clear();
    }
    const std::string backup = inputbuffer;
    bool asked = false;
    for (;;) {
        bool success = true;
        if (inputbuffer.empty()) {
            if (mode == 1 || mode == 2) {
                printtext(shell::localtext(dataprompt), 0);
            }
            const auto line = dataentry->askline();
            if (!line) {
                return;
            }
            asked = true;
            inputbuffer = *line;
            trim(inputbuffer);
            // A line of blanks is an empty line too; the old value must not pass for an answer.
            if (inputbuffer.empty()) {
                target = 0;
            }
            if (!inputbuffer.empty() && inputbuffer.front() == ',') {
                target = 0;
                inputbuffer.erase(0, 1);
                return;
            }
        }
        if (!inputbuffer.empty()) {
            if (inputbuffer.front() == ',') {
                inputbuffer.erase(0, 1);
            }
            trim(inputbuffer);
            const auto comma = inputbuffer.find(',');
            if (comma != std::string::npos) {
                success = readvalue(inputbuffer.substr(0, comma), target);
                inputbuffer.erase(0, comma + 1);
                trim(inputbuffer);
            } else {
                if (inputbuffer.empty()) {
                    target = 0;
                } else {
                    success = readvalue(inputbuffer, target);
                }
                inputbuffer.clear();
            }
        }
        if (success) {
            return;
        }
        if (!asked) {
            target = 0;
            return;
        }
        inputbuffer = backup;
        printtext(shell::localtext(retyperequest), 0);
    }
}

}  // namespace runtime
