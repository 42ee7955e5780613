#pragma once

#include <exception>
#include <functional>
#include <string>

namespace core {

class Texts;
class UserError;

// Where the messages for the user go: the program's own conditions, and errors it gets over (a
// file that cannot be written, a facility missing at start-up), whose texts name the file and
// what is wrong. The application owns one and decides how they are shown: held while it starts,
// then in a modal box that is spoken. Contract: user-interface thread only.
// A message that begins with a file's whole path ("/home/…/pavena.ini: …") as the user is told
// it: by the file's name ("pavena.ini: …"). Other texts stay as they are.
std::string namedByFile(const std::string& text);

class Messages {
public:
    // Shows the text (UTF-8) and returns when the user has closed it, naming a file by its name
    // where the text gives its whole path (the trace keeps the text whole). Without a shower
    // set, the text goes to standard error.
    void show(const std::string& text) const;
    void setShower(std::function<void(const std::string&)> shower);

    // Where an error raised for the user ends: its words are shown (and kept in the trace, as
    // every message is).
    void report(const UserError& error) const;
    // Where an error nobody expected ends: the user hears that the command ended, in the
    // language of texts, and its own words go to the trace only.
    void reportUnexpected(const std::exception& error, const Texts& texts) const;

private:
    std::function<void(const std::string&)> m_shower;
};

}  // namespace core
