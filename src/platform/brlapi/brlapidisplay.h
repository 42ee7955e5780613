#pragma once

#include "braille/display.h"

#include <QObject>
#include <functional>
#include <memory>

namespace platform {

// A braille display reached through BRLTTY's BrlAPI. Everything that talks to BRLTTY runs on a
// thread of its own: a BRLTTY that hangs blocks even the opening of a connection for ever, and
// the window must go on regardless. With no BRLTTY, or after an error, it tries again now and
// then, silently. Keys and connections are reported on the thread that created the display
// (the user-interface thread).
class BrlapiDisplay : public braille::DisplayDevice {
public:
    BrlapiDisplay(std::function<void(const braille::DisplayKey&)> keyPressed,
                  std::function<void()> connected);
    ~BrlapiDisplay() override;
    BrlapiDisplay(const BrlapiDisplay&) = delete;
    BrlapiDisplay& operator=(const BrlapiDisplay&) = delete;

    // Switched off, the connection is closed and no other is tried until it is on again.
    void setEnabled(bool enabled);
    // Whether one of the shell's windows is active: then its lines and keys own the display,
    // also beside a screen reader's; otherwise they step back behind others.
    void setForeground(bool foreground);

    int cellCount() const override;
    void show(const std::string& text, int cursor) override;

    // How long the display waits before it tries to connect again.
    static constexpr int retryMilliseconds = 1000;

private:
    struct Worker;
    std::shared_ptr<Worker> m_worker;
    std::unique_ptr<QObject> m_receiver;
};

}  // namespace platform
