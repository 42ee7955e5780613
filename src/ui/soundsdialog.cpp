/*
 * Lays out two check boxes, a volume bar and two buttons, and gives each its spoken text. Focus
 * speech comes from the base class, which asks spokenState for the words; the same function serves
 * when a box is toggled, so both moments sound alike. The volume bar goes its own way: a move
 * writes the setting at once, then plays a tone and says the bare number. OK and Cancel only close
 * the dialog with their result.
 */
#include "ui/soundsdialog.h"

#include "core/captions.h"
#include "core/codepage.h"
#include "core/messages.h"
#include "core/qtext.h"
#include "core/settings.h"
#include "core/texts.h"
#include "sound/sounds.h"
#include "speech/speaking.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace ui {
namespace {

void previewTone(sound::Cues& cues) {
    constexpr double preview = 1000;
    constexpr int milliseconds = 100;
    cues.playCueTones({{{preview}, milliseconds}});
}

}  // namespace

SoundsDialog::SoundsDialog(const Services& services, QWidget* parent)
    : SpeakingDialog(services, parent),
      voiceCheckBox(new QCheckBox(this)),
      soundsCheckBox(new QCheckBox(this)),
      volumeSlider(new QSlider(Qt::Horizontal, this)),
      volumeLabel(new QLabel(this)),
      okButton(new QPushButton(this)),
      cancelButton(new QPushButton(this)) {
    setModal(true);
    setFixedSize(398, 256);
    voiceCheckBox->setGeometry(24, 16, 300, 25);
    soundsCheckBox->setGeometry(24, 48, 300, 25);
    volumeLabel->setGeometry(24, 88, 300, 21);
    volumeSlider->setGeometry(24, 112, 300, 45);
    volumeSlider->setRange(0, 100);
    volumeSlider->setTickPosition(QSlider::TicksBelow);
    volumeSlider->setTickInterval(10);
    volumeLabel->setBuddy(volumeSlider);
    okButton->setGeometry(80, 200, 97, 25);
    okButton->setDefault(true);
    cancelButton->setGeometry(216, 200, 97, 25);
    setTabOrder(voiceCheckBox, soundsCheckBox);
    setTabOrder(soundsCheckBox, volumeSlider);
    setTabOrder(volumeSlider, okButton);
    setTabOrder(okButton, cancelButton);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The toggled and valueChanged signals also come when code sets a control, not only when the
    // user does. The handlers therefore speak only while the window is active, and filling in the
    // controls before the dialog is shown stays silent.
    connect(soundsCheckBox, &QCheckBox::toggled, this, [this] { onSoundsToggled(); });
    connect(volumeSlider, &QSlider::valueChanged, this,
            [this](int position) { onVolumeChanged(position); });
    connect(voiceCheckBox, &QCheckBox::toggled, this, [this] { announce(voiceCheckBox); });
    for (QWidget* control :
         {static_cast<QWidget*>(voiceCheckBox), static_cast<QWidget*>(soundsCheckBox),
          static_cast<QWidget*>(volumeSlider), static_cast<QWidget*>(okButton),
          static_cast<QWidget*>(cancelButton)}) {
        speakOnFocus(control);
    }
    setWindowTitle(m_services.texts.caption(core::LocalText::soundsTitle));
    voiceCheckBox->setText(m_services.texts.caption(core::LocalText::allowVoice));
    soundsCheckBox->setText(m_services.texts.caption(core::LocalText::pavenaSounds));
    volumeLabel->setText(m_services.texts.caption(core::LocalText::soundVolume));
    okButton->setText(m_services.texts.caption(core::LocalText::ok));
    cancelButton->setText(m_services.texts.caption(core::LocalText::cancel));
    // The bar has no text of its own, so a screen reader is given the label's caption in its
    // spoken form.
    volumeSlider->setAccessibleName(core::fromCp1250(core::spokenCaption(volumeLabel->text())));
}

// The bar can be used only while the sounds are on. Once disabled it also drops out of the Tab
// order.
void SoundsDialog::onSoundsToggled() {
    volumeSlider->setEnabled(soundsCheckBox->isChecked());
    announce(soundsCheckBox);
}

void SoundsDialog::onVolumeChanged(int position) {
    constexpr std::int32_t silent = -10000;
    // The bar's 0 to 100 becomes -10000 to 0 in steps of 100: position 75 gives 7500 - 10000 =
    // -2500, and position 100 gives 0.
    m_services.settings.soundVolume = position * 100 + silent;
    if (isActiveWindow()) {
        // Each new position cuts off the number before it, so a quick run along the bar does not
        // leave a queue of numbers to be said.
        m_services.speech.stopspeech();
        previewTone(m_services.cues);
        m_services.speech.announce(std::to_string(position));
    }
}

// The control's name and its state: ticked or not, or the position of the bar.
std::string SoundsDialog::spokenState(QWidget* control) const {
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        const auto state = box->isChecked() ? core::OwnText::checked : core::OwnText::notChecked;
        return core::spokenCaption(box->text()) + " " +
               core::utf8ToCp1250(m_services.texts.own(state));
    }
    // The name comes from the label beside the bar, followed by the position, for example the
    // caption and then 75.
    if (control == volumeSlider) {
        return core::spokenCaption(volumeLabel->text()) + " " +
               std::to_string(volumeSlider->value());
    }
    // The buttons are left to the base class, which says their captions.
    return SpeakingDialog::spokenState(control);
}

}  // namespace ui
