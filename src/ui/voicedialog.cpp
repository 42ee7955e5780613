/*
 * Lets the user pick a voice and set its pitch, speed and volume, speaking the list, the bars and
 * the buttons as the focus reaches them. List changes end in onVoiceListClicked, which records
 * selectedMode in the speech service; bar changes end in onSliderChanged, which passes all three
 * values to the engine. The speech service in turn sets the bars through setBarRange and
 * enableBars, so it holds a pointer to the dialog from setUpWindow until the destructor.
 * fillVoiceList must give the list its rows before loadVoice can find the stored voice, and
 * saveVoice writes what loadVoice later reads.
 */
#include "ui/voicedialog.h"

#include "core/captions.h"
#include "core/codepage.h"
#include "core/messages.h"
#include "core/profilevalues.h"
#include "core/qtext.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "core/texts.h"
#include "platform/qt/focusentry.h"
#include "runtime/machine.h"
#include "speech/speaking.h"
#include "ui/currentitemfocus.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

namespace ui {
namespace {

// saveVoice and loadVoice share this section and must keep using the same key names in it.
constexpr const char* voiceSection = "Voice";
// The first choice of fillVoiceList, matched exactly and with its case.
constexpr const char* defaultVoiceName = "Jakub";

// The bar starts disabled and stays so until enableBars is called.
QSlider* newTrackBar(QWidget* parent, int x, int y) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setGeometry(x, y, 150, 45);
    // The toolkit's default range until a voice gives the real one.
    slider->setRange(0, 10);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setEnabled(false);
    return slider;
}

// The label is still empty here; setUpWindow gives it its text and then its size. The buddy is the
// control that gets the focus from the label's shortcut letter.
QLabel* newLabel(QWidget* parent, int x, int y, QWidget* buddy) {
    auto* label = new QLabel(parent);
    label->move(x, y);
    label->setBuddy(buddy);
    return label;
}

std::string cp1250(const QString& text) {
    return core::toCp1250(text);
}

}  // namespace

// Builds every control, connects the signals and installs the event filters before setUpWindow,
// which comes last because it hands the dialog to the speech service and may fill the list, and
// both need the finished controls.
VoiceDialog::VoiceDialog(const Services& services, QWidget* parent)
    : QDialog(parent), m_services(services) {
    setModal(true);
    resize(521, 388);
    voiceList = new QListWidget(this);
    new CurrentItemFocus(*voiceList);
    voiceList->setGeometry(80, 64, 121, 97);
    voiceLabel = newLabel(this, 80, 48, voiceList);
    pitchSlider = newTrackBar(this, 256, 64);
    pitchLabel = newLabel(this, 256, 48, pitchSlider);
    speedSlider = newTrackBar(this, 256, 121);
    speedLabel = newLabel(this, 256, 104, speedSlider);
    volumeSlider = newTrackBar(this, 256, 184);
    volumeLabel = newLabel(this, 256, 168, volumeSlider);
    for (QLabel* label : {pitchLabel, speedLabel, volumeLabel}) {
        label->setEnabled(false);
    }
    selectVoiceButton = new QPushButton(this);
    selectVoiceButton->setGeometry(80, 256, 105, 25);
    selectVoiceButton->setDefault(true);
    closeButton = new QPushButton(this);
    closeButton->setGeometry(264, 256, 75, 25);
    setTabOrder(voiceList, pitchSlider);
    setTabOrder(pitchSlider, speedSlider);
    setTabOrder(speedSlider, volumeSlider);
    setTabOrder(volumeSlider, selectVoiceButton);
    setTabOrder(selectVoiceButton, closeButton);

    // Both buttons only close the dialog, through done; neither writes the settings, which is left
    // to saveVoice.
    connect(selectVoiceButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(voiceList, &QListWidget::currentRowChanged, this, [this] { onVoiceListClicked(); });
    const std::pair<QSlider*, speech::VoiceAttribute> sliders[] = {
        {pitchSlider, speech::VoiceAttribute::pitch},
        {speedSlider, speech::VoiceAttribute::speed},
        {volumeSlider, speech::VoiceAttribute::volume},
    };
    // Each lambda keeps its own copy of the attribute, since the array is gone when the
    // constructor returns.
    for (const auto& [slider, attribute] : sliders) {
        connect(slider, &QSlider::valueChanged, this,
                [this, attribute = attribute](int value) { onSliderChanged(attribute, value); });
    }
    for (QWidget* control :
         {static_cast<QWidget*>(voiceList), static_cast<QWidget*>(pitchSlider),
          static_cast<QWidget*>(speedSlider), static_cast<QWidget*>(volumeSlider),
          static_cast<QWidget*>(selectVoiceButton), static_cast<QWidget*>(closeButton)}) {
        control->installEventFilter(this);
    }
    setUpWindow();
}

// The speech service outlives the dialog and would otherwise keep a pointer to a destroyed object.
VoiceDialog::~VoiceDialog() {
    m_services.speech.setAttributeBars(nullptr);
}

void VoiceDialog::setUpWindow() {
    m_services.speech.setAttributeBars(this);
    setWindowTitle(m_services.texts.caption(core::LocalText::voiceTitle));
    voiceLabel->setText(m_services.texts.caption(core::LocalText::voices));
    pitchLabel->setText(m_services.texts.caption(core::LocalText::pitch));
    speedLabel->setText(m_services.texts.caption(core::LocalText::speed));
    volumeLabel->setText(m_services.texts.caption(core::LocalText::volume));
    selectVoiceButton->setText(m_services.texts.caption(core::LocalText::chooseVoice));
    closeButton->setText(m_services.texts.caption(core::LocalText::close));
    for (QLabel* label : {voiceLabel, pitchLabel, speedLabel, volumeLabel}) {
        label->adjustSize();
    }
    // The controls are announced by this dialog itself; a screen reader gets the same names.
    voiceList->setAccessibleName(voiceLabel->text().remove(QLatin1Char('&')));
    // text() returns a copy, so the label keeps its ampersand and with it the shortcut: a label
    // "&Pitch" gives the name "Pitch".
    pitchSlider->setAccessibleName(pitchLabel->text().remove(QLatin1Char('&')));
    speedSlider->setAccessibleName(speedLabel->text().remove(QLatin1Char('&')));
    volumeSlider->setAccessibleName(volumeLabel->text().remove(QLatin1Char('&')));
    // Asked only here, at construction. When speech is not allowed the list stays empty until
    // fillVoiceList is called from elsewhere.
    if (m_services.settings.voiceAllowed) {
        fillVoiceList();
    }
}

void VoiceDialog::fillVoiceList() {
    if (!m_services.speech.voiceEnumerator) {
        return;
    }
    // Clearing the list, adding rows and setting the current row would each be able to run
    // onVoiceListClicked; with the signals held back it runs once, by the direct call at the end.
    const QSignalBlocker filling(voiceList);
    voiceList->clear();
    for (const speech::VoiceMode& mode : m_services.speech.voiceEnumerator->modes()) {
        voiceList->addItem(core::fromCp1250(mode.modeName));
    }
    if (voiceList->count() == 0) {
        return;
    }
    const auto named = voiceList->findItems(QString::fromLatin1(defaultVoiceName),
                                            Qt::MatchExactly | Qt::MatchCaseSensitive);
    voiceList->setCurrentRow(named.isEmpty() ? rowOfTheShellsLanguage()
                                             : voiceList->row(named.front()));
    onVoiceListClicked();
}

// The first voice that speaks the language of the shell's texts, so that an English shell says
// its English words with an English voice; the first voice when none does.
int VoiceDialog::rowOfTheShellsLanguage() const {
    const std::string language = m_services.texts.languageCode();
    const std::vector<speech::VoiceMode> modes = m_services.speech.voiceEnumerator->modes();
    for (std::size_t row = 0; row < modes.size(); ++row) {
        const std::string& id = modes[row].modeId;
        if (id == language || id.ends_with("/" + language)) {
            return static_cast<int>(row);
        }
    }
    return 0;
}

// Takes the list's current row as the selected mode. It changes neither the settings nor the
// speaking voice by itself; loadVoice calls selectVoice after it for that.
void VoiceDialog::onVoiceListClicked() {
    if (!m_services.speech.voiceEnumerator) {
        return;
    }
    // While the dialog is not the active window, as when the list is filled at construction, the
    // choice is recorded without stopping or saying anything.
    if (isActiveWindow() && m_services.speech.activeEngine) {
        m_services.speech.activeEngine->stop();
    }
    const int row = voiceList->currentRow();
    if (row < 0) {
        return;
    }
    // The modes are asked for anew, so the row is checked against their present number and not
    // against the list's.
    const std::vector<speech::VoiceMode> modes = m_services.speech.voiceEnumerator->modes();
    if (static_cast<std::size_t>(row) >= modes.size()) {
        return;
    }
    m_services.speech.selectedMode = modes[static_cast<std::size_t>(row)];
    if (isActiveWindow()) {
        m_services.speech.announce(selectedVoiceName());
    }
}

std::string VoiceDialog::selectedVoiceName() const {
    const QListWidgetItem* item = voiceList->currentItem();
    return item ? cp1250(item->text()) : std::string();
}

// Writes the four entries in one call. With no current row the name is stored empty, and loadVoice
// then leaves everything as it is.
void VoiceDialog::saveVoice() {
    m_services.settings.file().write(
        {{voiceSection, "person", selectedVoiceName()},
         core::integerEntry(voiceSection, "pitch", pitchSlider->value()),
         core::integerEntry(voiceSection, "speed", speedSlider->value()),
         core::integerEntry(voiceSection, "volume", volumeSlider->value())});
}

// The order matters: find the row, record its mode, activate the voice, and only then set the
// bars.
void VoiceDialog::loadVoice() {
    if (!m_services.settings.voiceAllowed) {
        return;
    }
    core::SettingsStore& settings = m_services.settings.file();
    const std::string name = core::readString(settings, voiceSection, "person", "");
    if (name.empty()) {
        return;
    }
    if (voiceList->count() == 0) {
        // No voices at all: the user hears that, rather than of one voice missing.
        m_services.speech.selectVoice();
        return;
    }
    const QString wanted = core::fromCp1250(name);
    int found = -1;
    // Unlike the default name in fillVoiceList, the stored name matches whatever its case; the
    // first match wins.
    for (int row = 0; row < voiceList->count() && found < 0; ++row) {
        if (voiceList->item(row)->text().compare(wanted, Qt::CaseInsensitive) == 0) {
            found = row;
        }
    }
    if (found < 0) {
        // A settings file from another machine, or a voice renamed by an update: the shell goes
        // on in the first voice of its language, and the stored name stays until the user picks
        // another voice.
        if (!m_toldStoredVoiceMissing) {
            // The flag lasts as long as the dialog object, so later calls take the substitute
            // voice without a message.
            m_toldStoredVoiceMissing = true;
            m_services.messages.show(core::cp1250ToUtf8(
                m_services.texts.local(core::LocalText::storedVoiceMissing) + " " + name));
        }
        found = rowOfTheShellsLanguage();
    }
    {
        // The signal would come only if the row really changed. It is held back so that the call
        // below records the mode exactly once in both cases.
        const QSignalBlocker selecting(voiceList);
        voiceList->setCurrentRow(found);
    }
    onVoiceListClicked();
    m_services.speech.selectVoice();
    // A slider clamps a value to its range: with the initial 0 to 10, a stored 50 would become 10.
    // Any range the voice brings must therefore be set before these lines. A missing volume is
    // read as 255, which is clamped in the same way.
    pitchSlider->setValue(core::readInteger(settings, voiceSection, "pitch", 0));
    speedSlider->setValue(core::readInteger(settings, voiceSection, "speed", 0));
    volumeSlider->setValue(core::readInteger(settings, voiceSection, "volume", 255));
    // setValue signals nothing when the value stays the same, so the values are handed over here
    // in any case. They are read back from the bars, after clamping, in the order speed, pitch,
    // volume.
    m_services.speech.setEngineProsody(
        {speedSlider->value(), pitchSlider->value(), volumeSlider->value()});
}

// setBarRange uses the result without testing it, so a new attribute needs its own case here.
QSlider* VoiceDialog::sliderFor(speech::VoiceAttribute attribute) const {
    switch (attribute) {
        case speech::VoiceAttribute::speed:
            return speedSlider;
        case speech::VoiceAttribute::pitch:
            return pitchSlider;
        case speech::VoiceAttribute::volume:
            return volumeSlider;
    }
    return nullptr;
}

// Going from 0 to 10 to a range of 50 to 400 passes through 0 to 400. A bar standing at 0 is then
// pushed to 50, and that already runs onSliderChanged, as does the final position if it differs.
// Without a tick frequency the former interval stays.
void VoiceDialog::setBarRange(speech::VoiceAttribute attribute, int minimum, int maximum,
                              int position, std::optional<int> tickFrequency) {
    QSlider* slider = sliderFor(attribute);
    slider->setMaximum(maximum);
    slider->setMinimum(minimum);
    slider->setValue(position);
    if (tickFrequency) {
        slider->setTickInterval(*tickFrequency);
    }
}

// Undoes the disabling done in the constructor for bars and labels together; nothing in this class
// disables them again.
void VoiceDialog::enableBars() {
    for (QWidget* control :
         {static_cast<QWidget*>(speedSlider), static_cast<QWidget*>(speedLabel),
          static_cast<QWidget*>(pitchSlider), static_cast<QWidget*>(pitchLabel),
          static_cast<QWidget*>(volumeSlider), static_cast<QWidget*>(volumeLabel)}) {
        control->setEnabled(true);
    }
}

// Runs for changes made by code as well as by the user. All three values are passed on, whichever
// bar moved; a running engine is also stopped and given a tag for the moved one.
void VoiceDialog::onSliderChanged(speech::VoiceAttribute attribute, int position) {
    m_services.speech.setEngineProsody(
        {speedSlider->value(), pitchSlider->value(), volumeSlider->value()});
    if (m_services.speech.activeEngine) {
        m_services.speech.activeEngine->stop();
        switch (attribute) {
            case speech::VoiceAttribute::pitch:
                m_services.speech.activeEngine->injectTag("\\Pit=" + std::to_string(position) +
                                                          "\\");
                break;
            case speech::VoiceAttribute::speed:
                m_services.speech.activeEngine->injectTag("\\Spd=" + std::to_string(position) +
                                                          "\\");
                break;
            case speech::VoiceAttribute::volume:
                m_services.speech.activeEngine->injectTag(
                    "\\Vol=" + std::to_string(position * 256) + "\\");
                break;
        }
    }
    if (isActiveWindow()) {
        m_services.speech.announce(std::to_string(position));
    }
}

void VoiceDialog::stopAudioIfActive() {
    if (isActiveWindow() && m_services.speech.activeEngine) {
        m_services.speech.activeEngine->stop();
    }
}

// Silent until onActivated has said the title and this same line, so that the list is not
// announced ahead of the title or twice.
void VoiceDialog::onVoiceListEntered() {
    if (!m_announced) {
        return;
    }
    stopAudioIfActive();
    m_services.speech.announce(core::spokenCaption(voiceLabel->text()) + " " + selectedVoiceName());
}

void VoiceDialog::onSliderEntered(QLabel* label, QSlider* slider) {
    stopAudioIfActive();
    m_services.speech.announce(core::spokenCaption(label->text()) + " " +
                               std::to_string(slider->value()));
}

void VoiceDialog::onButtonEntered(QPushButton* button) {
    stopAudioIfActive();
    m_services.speech.announce(core::spokenCaption(button->text()));
}

// Runs at every activation, so coming back from another window says the title and the voice again,
// whichever control has the focus.
void VoiceDialog::onActivated() {
    m_services.speech.announce(m_services.texts.local(core::LocalText::voiceTitle));
    m_services.speech.announce(core::spokenCaption(voiceLabel->text()) + " " + selectedVoiceName());
    m_announced = true;
}

bool VoiceDialog::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        onActivated();
    }
    return QDialog::event(event);
}

// Accepting and rejecting both end here. The flag must be cleared because the same dialog object
// can be opened again, and the list has to wait for the title each time.
void VoiceDialog::done(int result) {
    m_announced = false;
    m_services.speech.stopspeech();
    QDialog::done(result);
}

// Only speaks and never consumes the event: the base class gets it afterwards, so the focus moves
// as usual.
bool VoiceDialog::eventFilter(QObject* watched, QEvent* event) {
    if (platform::isFocusEntry(event)) {
        if (watched == voiceList) {
            onVoiceListEntered();
        } else if (watched == pitchSlider) {
            onSliderEntered(pitchLabel, pitchSlider);
        } else if (watched == speedSlider) {
            onSliderEntered(speedLabel, speedSlider);
        } else if (watched == volumeSlider) {
            onSliderEntered(volumeLabel, volumeSlider);
        } else if (watched == selectVoiceButton || watched == closeButton) {
            onButtonEntered(static_cast<QPushButton*>(watched));
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ui
