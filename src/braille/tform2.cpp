/*
 * Asks for one line of text in a modal dialog and speaks the control that gets the focus. askline
 * runs the dialog and converts the answer, while eventFilter passes focus entries to
 * inputeditEnter or buttonEnter. These share m_focusspeech, which is false from the opening until
 * the first focus entry and is reset by done for the next question.
 */
#include "tform2.h"

#include "platform/qt/focusentry.h"
#include "platform/qt/qtext.h"
#include "runtime/messages.h"
#include "runtime/runcontrol.h"
#include "shell/captions.h"
#include "shell/resourcelocalizer.h"
#include "speech/speaking.h"

#include <QLineEdit>
#include <QPushButton>

namespace braille {
namespace {
// The number of the text spoken in place of an empty field.
constexpr int emptyline = 29;
}

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setModal(true);
    setGeometry(248, 24, 379, 71);
    inputedit = new QLineEdit(this);
    inputedit->setGeometry(8, 16, 153, 21);
    Enterbitbtn = new QPushButton(this);
    Enterbitbtn->setGeometry(176, 16, 75, 25);
    // As the default button it is pressed by Enter in the edit field, which accepts the dialog.
    Enterbitbtn->setDefault(true);
    Enterbitbtn->setAutoDefault(true);
    exitprogrambtn = new QPushButton(this);
    exitprogrambtn->setGeometry(264, 16, 97, 25);
    setTabOrder(inputedit, Enterbitbtn);
    setTabOrder(Enterbitbtn, exitprogrambtn);
    connect(Enterbitbtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(exitprogrambtn, &QPushButton::clicked, this, &TForm2::exitprogrambtnClick);
    for (QWidget* control : {static_cast<QWidget*>(inputedit), static_cast<QWidget*>(Enterbitbtn),
                             static_cast<QWidget*>(exitprogrambtn)}) {
        control->installEventFilter(this);
    }
    // Comes last because it sets texts on the controls created above.
    FormCreate();
}

void TForm2::FormCreate() {
    setWindowTitle(shell::captiontext(23));
    Enterbitbtn->setText(shell::captiontext(7));
    exitprogrambtn->setText(shell::captiontext(45));
    inputedit->setAccessibleName(shell::captiontext(23));
}

std::optional<std::string> TForm2::askline() {
    inputedit->clear();
    inputedit->setFocus();
    // Closing the dialog with Escape gives nullopt, which a caller can tell from an accepted empty
    // line.
    if (exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return platform::tocp1250(inputedit->text());
}

void TForm2::inputeditEnter() {
    // The first entry after opening only sets the flag. Tabbing to a button and back then speaks
    // the field.
    if (!m_focusspeech) {
        m_focusspeech = true;
        return;
    }
    speech::stopspeech();
    const QString text = inputedit->text();
    speech::speaktext(text.isEmpty() ? shell::localtext(emptyline) : platform::tocp1250(text));
}

void TForm2::buttonEnter(QPushButton* button) {
    speech::stopspeech();
    m_focusspeech = true;
    speech::speaktext(platform::tocp1250(button->text()));
}

// accept and reject both end here, so the flag is reset however the dialog closes.
void TForm2::done(int result) {
    m_focusspeech = false;
    QDialog::done(result);
}

void TForm2::exitprogrambtnClick() {
    runtime::endprogram();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (platform::isfocusentry(event)) {
        // Qt does not support exceptions thrown out of event handlers, so the speaking runs inside
        // reportingerrors.
        runtime::reportingerrors([&] {
            if (watched == inputedit) {
                inputeditEnter();
            } else {
                // The cast holds because the filter is installed only on the edit field and the
                // two buttons; another kind of control would need its own branch.
                buttonEnter(static_cast<QPushButton*>(watched));
            }
        });
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace braille
