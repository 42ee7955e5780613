#pragma once

#include <string>

// Texts that a voice would pass over in silence: a voice reads words and numbers, and says
// nothing for a text made only of symbols or punctuation, such as the "-" of a subtraction.
namespace speech {

// Whether the text (Windows-1250) holds something to say but no letter and no digit, so that it
// must be spoken by the names of its characters to be heard at all.
bool needsCharacterNames(const std::string& text);

// Markup that has a voice read the text's characters (UTF-8) by their names.
std::string characterNamesMarkup(const std::string& text);

// Markup that has a voice read the text (UTF-8) in the language (a code such as "cs"), for a
// voice that is of another.
std::string languageMarkup(const std::string& text, const std::string& language);

}  // namespace speech
