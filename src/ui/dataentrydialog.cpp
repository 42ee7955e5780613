#include "ui/dataentrydialog.h"

#include "core/captions.h"
#include "core/messages.h"
#include "core/qtext.h"
#include "core/resourcelocalizer.h"
#include "platform/qt/focusentry.h"
#include "runtime/runcontrol.h"
#include "speech/speaking.h"

#include <QLineEdit>
#include <QPushButton>

namespace ui {
namespace {
constexpr int emptyLine = 29;
}

DataEntryDialog::DataEntryDialog(QWidget* parent) : QDialog(parent) {
    setModal(true);
    setGeometry(248, 24, 379, 71);
    inputEdit = new QLineEdit(this);
    inputEdit->setGeometry(8, 16, 153, 21);
    okButton = new QPushButton(this);
    okButton->setGeometry(176, 16, 75, 25);
    okButton->setDefault(true);
    okButton->setAutoDefault(true);
    exitProgramButton = new QPushButton(this);
    exitProgramButton->setGeometry(264, 16, 97, 25);
    setTabOrder(inputEdit, okButton);
    setTabOrder(okButton, exitProgramButton);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(exitProgramButton, &QPushButton::clicked, this, &DataEntryDialog::onExitProgramClicked);
    for (QWidget* control : {static_cast<QWidget*>(inputEdit), static_cast<QWidget*>(okButton),
                             static_cast<QWidget*>(exitProgramButton)}) {
        control->installEventFilter(this);
    }
    setUpWindow();
}

void DataEntryDialog::setUpWindow() {
    setWindowTitle(core::captionText(23));
    okButton->setText(core::captionText(7));
    exitProgramButton->setText(core::captionText(45));
    inputEdit->setAccessibleName(core::captionText(23));
}

std::optional<std::string> DataEntryDialog::askLine() {
    inputEdit->clear();
    inputEdit->setFocus();
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return core::toCp1250(inputEdit->text());
}

void DataEntryDialog::onInputEditEntered() {
    if (!m_focusSpeech) {
        m_focusSpeech = true;
        return;
    }
    speech::stopspeech();
    const QString text = inputEdit->text();
    speech::speaknowait(text.isEmpty() ? core::localText(emptyLine) : core::toCp1250(text));
}

void DataEntryDialog::onButtonEntered(QPushButton* button) {
    speech::stopspeech();
    m_focusSpeech = true;
    speech::speaknowait(core::spokenCaption(button->text()));
}

void DataEntryDialog::done(int result) {
    m_focusSpeech = false;
    speech::stopspeech();
    QDialog::done(result);
}

void DataEntryDialog::onExitProgramClicked() {
    runtime::endProgram();
}

bool DataEntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (platform::isFocusEntry(event)) {
        core::reportingErrors([&] {
            if (watched == inputEdit) {
                onInputEditEntered();
            } else {
                onButtonEntered(static_cast<QPushButton*>(watched));
            }
        });
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui
