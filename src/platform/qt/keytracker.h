#pragma once

#include "braille/keyboardstate.h"

#include <QTimer>
#include <functional>
#include <map>
#include <optional>

class QKeyEvent;

namespace platform {

// One key event in the terms of the keyboard handlers.
struct KeyStroke {
    int virtualKey = 0;  // 0 for keys the handlers do not know
    bool shift = false;
    bool alt = false;
    bool control = false;
    QString text;  // what the press typed; empty for keys that type nothing
};

// Turns the toolkit's key events into key strokes and knows which keys are held.
//
// Letters and digits are taken by their place on the keyboard (the native scan code), not by
// the symbol the layout gives them, so that F D S J K L are the home-row braille keys on any
// layout; without a scan code (synthetic events) the key's symbol decides. Under X11 some
// auto-repeat releases arrive looking like real ones, with the timestamp of the press right
// after them; a release is therefore held back briefly and dropped when such a press follows,
// or a braille chord would be read too early.
//
// Shift, Control, Alt, AltGr, Meta and the lock keys are held but never handed on: with a
// screen reader running, each key waits in the accessibility bridge until the reader answers,
// so a modifier may arrive long after the key it modified (the Control of Ctrl+S after the run
// it started), and must not stop speech or reach the program by itself.
class KeyTracker : public braille::HeldKeys {
public:
    using Handler = std::function<void(const KeyStroke&)>;

    static constexpr int releaseDelayMs = 20;

    KeyTracker(Handler pressed, Handler released);

    // Feeds a key press or release; false for any other event.
    bool feed(const QKeyEvent& event);
    // Forgets every held key, as when the window loses the focus.
    void clear();

    bool isHeld(int virtualKey) const override;

    static int virtualKeyOf(const QKeyEvent& event);
    static bool isModifier(const QKeyEvent& event);

private:
    struct PendingRelease {
        KeyStroke stroke;
        quint32 scanCode;
        quint64 timestamp;
    };

    void flushRelease();
    static quint32 keyid(const QKeyEvent& event, int virtualKey);

    Handler m_pressed;
    Handler m_released;
    std::map<quint32, int> m_held;  // key id to virtual key
    std::optional<PendingRelease> m_pending;
    QTimer m_releaseTimer;
};

}  // namespace platform
