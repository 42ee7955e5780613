#pragma once

#include <string>

namespace shell {

// Messages about this platform's facilities, which the string table has no texts for; they
// follow the current language in the same way.
enum class OwnText {
    nosounddevice,
    nospeechengine,
    voicenotresponding,
    systemvoiceunavailable,
    brailletabletoolarge,
};

// The text in the language of langbase, UTF-8.
std::string owntext(OwnText text);

}  // namespace shell
