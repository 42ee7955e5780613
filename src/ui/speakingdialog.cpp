#include "ui/speakingdialog.h"

#include "core/captions.h"
#include "core/messages.h"
#include "core/qtext.h"
#include "platform/qt/focusentry.h"
#include "speech/speaking.h"

#include <QAbstractButton>
#include <QEvent>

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
        speech::speaknowait(spokenState(control));
    }
}

bool SpeakingDialog::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        core::reportingErrors([this] {
            speech::stopspeech();
            speech::speaknowait(core::spokenCaption(windowTitle()));
            for (const std::string& told : introduction()) {
                speech::speaknowait(told);
            }
            speech::speaknowait(spokenState(focusWidget()));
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
