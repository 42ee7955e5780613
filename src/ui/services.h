#pragma once

namespace braille {
class BrailleTable;
class Display;
}  // namespace braille
namespace core {
class Messages;
class Settings;
class Texts;
}  // namespace core
namespace runtime {
class Machine;
}
namespace sound {
class Cues;
}
namespace speech {
class Echo;
class Speech;
}  // namespace speech

namespace ui {

// What the windows work with: created by the application before them, in the order they need
// each other, and living longer than every window.
struct Services {
    core::Texts& texts;
    core::Messages& messages;
    core::Settings& settings;
    sound::Cues& cues;
    speech::Speech& speech;
    speech::Echo& echo;
    braille::BrailleTable& brailleTable;
    braille::Display& display;
    runtime::Machine& machine;
};

}  // namespace ui
