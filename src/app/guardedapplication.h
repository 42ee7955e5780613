#pragma once

#include <QApplication>

namespace core {
class Messages;
class Texts;
}  // namespace core

namespace app {

// The one boundary of the program's errors: every event, and every call queued from another
// thread, is handled inside notify, where an exception ends only the command that raised it.
// An error raised for the user (core::UserError: a file that cannot be read or written) is shown
// and spoken; any other is told as an internal error, its cause kept in the trace. Until
// reportErrorsTo is called, an exception ends the program as Qt does by default.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    void reportErrorsTo(const core::Messages* messages, const core::Texts* texts);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    const core::Messages* m_messages = nullptr;
    const core::Texts* m_texts = nullptr;
};

}  // namespace app
