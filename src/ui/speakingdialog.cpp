#include "ui/speakingdialog.h"

#include "core/captions.h"
#include "core/messages.h"
#include "core/qtext.h"
#include "platform/qt/focusentry.h"
#include "speech/speaking.h"

#include <QAbstractButton>
#include <QEvent>
#include <QStringList>

namespace ui {

SpeakingDialog::SpeakingDialog(QWidget* parent) : QDialog(parent) {}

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
        speech::stopspeech();
        speech::announce(spokenState(control));
    }
}

bool SpeakingDialog::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        core::reportingErrors([this] {
            speech::stopspeech();
            speech::announce(core::spokenCaption(windowTitle()));
            QStringList told;
            for (const std::string& text : introduction()) {
                speech::announce(text);
                told << core::fromCp1250(text);
            }
            speech::announce(spokenState(focusWidget()));
            // A screen reader says the focused control's description with it: what the dialog
            // tells goes there, as the reader cannot know it otherwise.
            if (focusWidget() != nullptr && !told.isEmpty()) {
                focusWidget()->setAccessibleDescription(told.join(QLatin1Char(' ')));
            }
        });
    }
    return QDialog::event(event);
}

bool SpeakingDialog::eventFilter(QObject* watched, QEvent* event) {
    if (platform::isFocusEntry(event)) {
        core::reportingErrors([&] { announce(static_cast<QWidget*>(watched)); });
    }
    return QDialog::eventFilter(watched, event);
}

void SpeakingDialog::done(int result) {
    speech::stopspeech();
    QDialog::done(result);
}

}  // namespace ui
