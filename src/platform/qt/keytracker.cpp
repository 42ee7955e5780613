/*
 * Turns Qt key events into strokes with virtual key codes and keeps a map of the keys held down.
 * Modifiers only change that map; other keys also reach the pressed and released handlers. A
 * release with a scan code waits in one pending slot until the timer or the next key event settles
 * it, because auto-repeat can arrive as release and press pairs. Such a pair is recognised in feed
 * and its release dropped, so handlers see repeated presses and one final release.
 */
#include "platform/qt/keytracker.h"

#include <QKeyEvent>

namespace platform {
namespace {

namespace vk = braille::vk;

// X11 and Wayland key codes (evdev + 8) of the letter and digit keys, by place.
constexpr struct {
    quint32 scanCode;
    int virtualKey;
} placedKeys[] = {
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'},
    {18, '9'}, {19, '0'}, {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'},
    {30, 'U'}, {31, 'I'}, {32, 'O'}, {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'},
    {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'}, {52, 'Z'}, {53, 'X'}, {54, 'C'},
    {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
};

// Several Qt keys may share one virtual key: Backtab, which Qt reports for Shift+Tab, is still the
// Tab key.
constexpr struct {
    Qt::Key key;
    int virtualKey;
} namedKeys[] = {
    {Qt::Key_Backspace, vk::backspace}, {Qt::Key_Tab, vk::tab},       {Qt::Key_Backtab, vk::tab},
    {Qt::Key_Return, vk::enter},        {Qt::Key_Enter, vk::enter},   {Qt::Key_Shift, vk::shift},
    {Qt::Key_Control, vk::control},     {Qt::Key_Alt, vk::alt},       {Qt::Key_AltGr, vk::alt},
    {Qt::Key_Escape, vk::escape},       {Qt::Key_Space, vk::space},   {Qt::Key_PageUp, vk::pageUp},
    {Qt::Key_PageDown, vk::pageDown},   {Qt::Key_End, vk::end},       {Qt::Key_Home, vk::home},
    {Qt::Key_Left, vk::left},           {Qt::Key_Up, vk::up},         {Qt::Key_Right, vk::right},
    {Qt::Key_Down, vk::down},           {Qt::Key_Insert, vk::insert}, {Qt::Key_Delete, vk::del},
};

}  // namespace

KeyTracker::KeyTracker(Handler pressed, Handler released)
    : m_pressed(std::move(pressed)), m_released(std::move(released)) {
    // The timer delivers a release that no further key event follows; without it the key would
    // stay held.
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(releaseDelayMs);
    QObject::connect(&m_releaseTimer, &QTimer::timeout, [this] { flushRelease(); });
}

int KeyTracker::virtualKeyOf(const QKeyEvent& event) {
    // Place comes before meaning: scan code 24 gives Q even where the layout types A there. Keys
    // outside the table, and events without a scan code, go by the Qt key below.
    if (event.nativeScanCode() != 0) {
        for (const auto& placed : placedKeys) {
            if (placed.scanCode == event.nativeScanCode()) {
                return placed.virtualKey;
            }
        }
    }
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return 'A' + (key - Qt::Key_A);
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return '0' + (key - Qt::Key_0);
    }
    // Counts on consecutive codes on both sides: F3 becomes vk::f1 + 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return vk::f1 + (key - Qt::Key_F1);
    }
    for (const auto& named : namedKeys) {
        if (named.key == key) {
            return named.virtualKey;
        }
    }
    // Zero means no known virtual key; feed still tracks and reports such a stroke.
    return 0;
}

quint32 KeyTracker::keyid(const QKeyEvent& event, int virtualKey) {
    // Shift+1 presses as one symbol and releases as another: the place is the only sure name.
    return event.nativeScanCode() != 0 ? event.nativeScanCode()
                                       : 0x10000u + static_cast<quint32>(virtualKey);
}

bool KeyTracker::isModifier(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_Mode_switch:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return false;
    }
}

// Returns true for every key press and release, whether or not a handler was called, and false for
// other events.
bool KeyTracker::feed(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) {
        return false;
    }
    KeyStroke stroke;
    stroke.virtualKey = virtualKeyOf(event);
    stroke.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    stroke.alt = event.modifiers().testFlag(Qt::AltModifier);
    stroke.control = event.modifiers().testFlag(Qt::ControlModifier);
    const quint32 id = keyid(event, stroke.virtualKey);
    if (isModifier(event)) {
        if (event.type() == QEvent::KeyPress) {
            // Modifiers do not touch the pending release, so pressing Shift neither delivers it
            // early nor cancels it.
            m_held[id] = stroke.virtualKey;
        } else if (!event.isAutoRepeat()) {
            m_held.erase(id);
        }
        return true;
    }

    if (event.type() == QEvent::KeyRelease) {
        if (event.isAutoRepeat()) {
            return true;
        }
        // There is one slot only, so an earlier key's release must go out before this one takes
        // it.
        flushRelease();
        // Without a scan code a following press could not be matched to this release, so it is
        // delivered at once.
        if (event.nativeScanCode() == 0) {
            m_held.erase(id);
            m_released(stroke);
            return true;
        }
        m_pending = PendingRelease{stroke, event.nativeScanCode(), event.timestamp()};
        m_releaseTimer.start();
        return true;
    }

    // Both halves of an auto-repeat carry the same scan code and timestamp. Any other press first
    // delivers the waiting release, which keeps the handlers' order true to the keyboard.
    if (m_pending && m_pending->scanCode == event.nativeScanCode() &&
        m_pending->timestamp == event.timestamp()) {
        // The release was the first half of an auto-repeat.
        m_pending.reset();
        m_releaseTimer.stop();
    } else {
        flushRelease();
    }
    stroke.text = event.text();
    m_held[id] = stroke.virtualKey;
    m_pressed(stroke);
    return true;
}

void KeyTracker::flushRelease() {
    if (!m_pending) {
        return;
    }
    // Copied and cleared before the handler runs, so a flush from inside it finds nothing and the
    // release is delivered once.
    const PendingRelease release = *m_pending;
    m_pending.reset();
    m_releaseTimer.stop();
    // Pending releases have a nonzero scan code, which is also their id in the map.
    m_held.erase(release.scanCode);
    m_released(release.stroke);
}

void KeyTracker::clear() {
    // Forgets everything without calling the released handler, not even for a release that was
    // waiting.
    m_pending.reset();
    m_releaseTimer.stop();
    m_held.clear();
}

bool KeyTracker::isHeld(int virtualKey) const {
    // Searches by value because two places can hold the same virtual key: with both Shift keys
    // down, letting one go leaves Shift held. A key whose release is pending still counts as held.
    for (const auto& [id, held] : m_held) {
        if (held == virtualKey) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
