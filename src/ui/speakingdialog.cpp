#include "ui/speakingdialog.h"

#include "core/captions.h"
#include "core/messages.h"
#include "core/qtext.h"
#include "platform/qt/focusentry.h"
#include "speech/speaking.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPushButton>
#include <QStringList>

namespace ui {

SpeakingDialog::SpeakingDialog(const Services& services, QWidget* parent)
    : QDialog(parent), m_services(services) {}

std::string SpeakingDialog::spokenState(QWidget* control) const {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return core::spokenCaption(button->text());
    }
    return {};
}

std::vector<std::string> SpeakingDialog::introduction() const {
    return {};
}

void SpeakingDialog::speakOnFocus(QWidget* control) {
    control->installEventFilter(this);
}

void SpeakingDialog::announce(QWidget* control) {
    if (isActiveWindow()) {
        m_services.speech.stopspeech();
        m_services.speech.announce(spokenState(control));
    }
}

void SpeakingDialog::focusFirstControl() {
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
            button->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
    for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) != 0 && next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

bool SpeakingDialog::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Qt may activate a dialog opened for the first time before any control has the
        // focus, and the focus that follows is no move the user made: the control that is
        // to have it takes it now and is said with the dialog.
        if (focusWidget() == nullptr) {
            focusFirstControl();
        }
        m_services.speech.stopspeech();
        m_services.speech.announce(core::spokenCaption(windowTitle()));
        QStringList told;
        for (const std::string& text : introduction()) {
            m_services.speech.announce(text);
            told << core::fromCp1250(text);
        }
        m_services.speech.announce(spokenState(focusWidget()));
        // A screen reader says the focused control's description with it: what the dialog
        // tells goes there, as the reader cannot know it otherwise.
        if (focusWidget() != nullptr && !told.isEmpty()) {
            focusWidget()->setAccessibleDescription(told.join(QLatin1Char(' ')));
        }
    }
    return QDialog::event(event);
}

bool SpeakingDialog::eventFilter(QObject* watched, QEvent* event) {
    if (platform::isFocusEntry(event)) {
        announce(static_cast<QWidget*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void SpeakingDialog::done(int result) {
    m_services.speech.stopspeech();
    QDialog::done(result);
}

}  // namespace ui
