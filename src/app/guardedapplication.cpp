/*
 * Lets Qt deliver events as usual, but once messages and texts are set, turns an exception thrown
 * in a handler into a report.
 */
#include "app/guardedapplication.h"

#include "core/messages.h"
#include "core/usererror.h"

namespace app {

void GuardedApplication::reportErrorsTo(const core::Messages* messages, const core::Texts* texts) {
    m_messages = messages;
    m_texts = texts;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    if (m_messages == nullptr) {
        return QApplication::notify(receiver, event);
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const core::UserError& error) {
        m_messages->report(error);
    } catch (const std::exception& error) {
        m_messages->reportUnexpected(error, *m_texts);
    }
    // The event counts as handled, though its handler was cut short.
    return true;
}

}  // namespace app
