#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace core {
class Texts;
}
namespace sound {
class Cues;
}

// What is said for a single character: the words of the echo table of the shell's language, and
// a short high tone before a capital letter.
namespace speech {

struct EchoKey {
    std::uint8_t code = 0;  // Windows-1250
    std::string text;       // the words said for it; may be empty
};

constexpr std::size_t echoTableSize = 256;

// The code pages of the capital letter tables.
enum class CodePage { kamenicky = 0, cp852 = 1, windows1250 = 2, iso88592 = 3 };

// Whether the character is a capital letter in the code page: A to Z, and the capitals of the
// 22 accented letter pairs of Czech and Slovak.
bool isCapital(std::uint8_t character, CodePage page);

// The echo file of the current language: the localized name ("czech", "english", "slovak")
// and ".eky", in the working directory.
std::string echoFileName(const core::Texts& texts);

class Speech;

// The echo table of the shell's language and the words said from it. The application owns one.
// Contract: user-interface thread only.
class Echo {
public:
    // The table read is the one of the language of texts at the time.
    Echo(Speech& speech, sound::Cues& cues, const core::Texts& texts);

    std::array<EchoKey, echoTableSize> table;

    // Reads the echo file into the table: "code=words" lines in Windows-1250, the code a decimal
    // number of which the low 8 bits count, the words everything after the first "="; empty lines
    // are skipped, and the 257th entry takes record 0 again. Throws core::UserError naming the
    // file (and the line) when it cannot be read, has no entries, is cut short inside its last
    // line, or a line has no number before its "="; the table in use then stays as it was.
    void load(const std::filesystem::path& file);

    // Says the echo of the first character of the text (Windows-1250), after the capital tone when
    // the text is that one capital letter. An empty text, or a single NUL character, says nothing;
    // so does a character with no words in the table. Nothing is said before a voice is ready.
    // It does not wait for the words to be heard: it is called from key handlers, and the next key
    // stops the echo before its own begins.
    void speak(const std::string& text);
    // The same for a character just typed, or just removed by Backspace, unless the
    // screen reader beside the shell says it itself: then the reader's words are the only ones.
    void speakTyped(const std::string& text);
    void speakDeleted(const std::string& text);

private:
    Speech& m_speech;
    sound::Cues& m_cues;
    const core::Texts& m_texts;
};

}  // namespace speech
