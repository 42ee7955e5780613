/*
 * Speaks a modal message as well as showing it, converting the UTF-8 text to Windows-1250 for
 * speech.
 */
#include "ui/messagebox.h"

#include "core/captions.h"
#include "core/codepage.h"
#include "speech/speaking.h"

#include <QMessageBox>
#include <QPushButton>

namespace ui {

void showMessageBox(QWidget* parent, const std::string& text, speech::Speech& speech) {
    QMessageBox box(QMessageBox::NoIcon, parent ? parent->windowTitle() : QString(),
                    QString::fromStdString(text), QMessageBox::Ok, parent);
    // Everything is announced before exec, which does not return until the box is closed.
    speech.stopspeech();
    speech.announce(core::utf8ToCp1250(text));
    speech.announce(core::spokenCaption(box.button(QMessageBox::Ok)->text()));
    box.exec();
    speech.stopspeech();
}

}  // namespace ui
