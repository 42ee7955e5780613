/*
 * Lets the user pick a voice and tune its pitch, speed and volume by ear. The constructor builds
 * the controls and FormCreate() registers the dialog as the attribute bars, through which
 * setrange() and enablebars() are called. A list choice only records selectedmode; selectvoice()
 * turns it into a working engine, and loadvoice() runs that whole chain from the settings file.
 * Slider changes go to the engine as control tags. Announcements come from three sources: window
 * activation, focus entries caught by the event filter, and changes made while the window is
 * active.
 */
#include "tform4.h"

#include "platform/codepage/cp1250.h"
#include "platform/qt/focusentry.h"
#include "platform/qt/qtext.h"
#include "runtime/messages.h"
#include "runtime/runcontrol.h"
#include "shell/captions.h"
#include "shell/profilevalues.h"
#include "shell/resourcelocalizer.h"
#include "shell/settings.h"
#include "speaking.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

namespace speech {
namespace {

constexpr const char* voicesection = "Voice";
constexpr const char* defaultvoicename = "Jakub";
constexpr int storedvoicemissing = 43;

QSlider* newtrackbar(QWidget* parent, int x, int y) {
    auto* trackbar = new QSlider(Qt::Horizontal, parent);
    trackbar->setGeometry(x, y, 150, 45);
    // The toolkit's default range until a voice gives the real one.
    trackbar->setRange(0, 10);
    trackbar->setTickPosition(QSlider::TicksBelow);
    // Stays disabled until enablebars(), since its range means nothing before a voice is selected.
    trackbar->setEnabled(false);
    return trackbar;
}

QLabel* newlabel(QWidget* parent, int x, int y, QWidget* buddy) {
    auto* label = new QLabel(parent);
    label->move(x, y);
    // With a buddy set, the label's shortcut letter moves the focus to the control beside it.
    label->setBuddy(buddy);
    return label;
}

std::string cp1250(const QString& text) {
    return platform::tocp1250(text);
}

}  // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setModal(true);
    resize(521, 388);
    voicelist = new QListWidget(this);
    voicelist->setGeometry(80, 64, 121, 97);
    voicestatic = newlabel(this, 80, 48, voicelist);
    pitchtb = newtrackbar(this, 256, 64);
    pitchstatic = newlabel(this, 256, 48, pitchtb);
    speedtb = newtrackbar(this, 256, 121);
    speedstatic = newlabel(this, 256, 104, speedtb);
    volumetb = newtrackbar(this, 256, 184);
    volumestatic = newlabel(this, 256, 168, volumetb);
    for (QLabel* label : {pitchstatic, speedstatic, volumestatic}) {
        label->setEnabled(false);
    }
    vyberhlasbitbtn = new QPushButton(this);
    vyberhlasbitbtn->setGeometry(80, 256, 105, 25);
    vyberhlasbitbtn->setDefault(true);
    closebitbtn = new QPushButton(this);
    closebitbtn->setGeometry(264, 256, 75, 25);
    setTabOrder(voicelist, pitchtb);
    setTabOrder(pitchtb, speedtb);
    setTabOrder(speedtb, volumetb);
    setTabOrder(volumetb, vyberhlasbitbtn);
    setTabOrder(vyberhlasbitbtn, closebitbtn);

    connect(vyberhlasbitbtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(closebitbtn, &QPushButton::clicked, this, &QDialog::reject);
    // The signal comes for changes made by code as well as by the user, which is why
    // fillvoicelist() and loadvoice() block it.
    connect(voicelist, &QListWidget::currentRowChanged, this,
            [this] { runtime::reportingerrors([this] { voicelistClick(); }); });
    const std::pair<QSlider*, VoiceAttribute> trackbars[] = {
        {pitchtb, VoiceAttribute::pitch},
        {speedtb, VoiceAttribute::speed},
        {volumetb, VoiceAttribute::volume},
    };
    for (const auto& [trackbar, attribute] : trackbars) {
        // The attribute is copied into a capture of its own, because a structured binding cannot
        // be captured by name in every language standard.
        connect(trackbar, &QSlider::valueChanged, this, [this, attribute = attribute](int value) {
            runtime::reportingerrors([&] { trackbarChange(attribute, value); });
        });
    }
    for (QWidget* control :
         {static_cast<QWidget*>(voicelist), static_cast<QWidget*>(pitchtb),
          static_cast<QWidget*>(speedtb), static_cast<QWidget*>(volumetb),
          static_cast<QWidget*>(vyberhlasbitbtn), static_cast<QWidget*>(closebitbtn)}) {
        control->installEventFilter(this);
    }
    // Runs last because it sets texts on the controls and fills the list, so they must exist
    // already.
    FormCreate();
}

TForm4::~TForm4() {
    // Withdraws the pointer given out in FormCreate(), so that no later voice selection calls a
    // destroyed dialog.
    setattributebars(nullptr);
}

void TForm4::FormCreate() {
    setupvoice5();
    notifysink = std::make_unique<TTTSNotifySink>();
    setattributebars(this);
    setWindowTitle(shell::captiontext(11));
    voicestatic->setText(shell::captiontext(12));
    pitchstatic->setText(shell::captiontext(13));
    speedstatic->setText(shell::captiontext(14));
    volumestatic->setText(shell::captiontext(15));
    vyberhlasbitbtn->setText(shell::captiontext(16));
    closebitbtn->setText(shell::captiontext(17));
    for (QLabel* label : {voicestatic, pitchstatic, speedstatic, volumestatic}) {
        // The labels were created without text, so they get their size only now.
        label->adjustSize();
    }
    // The controls are announced by this dialog itself; a screen reader gets the same names.
    voicelist->setAccessibleName(voicestatic->text().remove(QLatin1Char('&')));
    pitchtb->setAccessibleName(pitchstatic->text().remove(QLatin1Char('&')));
    speedtb->setAccessibleName(speedstatic->text().remove(QLatin1Char('&')));
    volumetb->setAccessibleName(volumestatic->text().remove(QLatin1Char('&')));
    // A missing entry counts as allowed. When speech is not allowed the list stays empty, and
    // loadvoice() returns at once on the same flag.
    shell::voiceallowed = shell::readbool(shell::settingsfile(), "voice", "voiceallowed", true);
    if (shell::voiceallowed) {
        fillvoicelist();
    }
}

void TForm4::fillvoicelist() {
    if (!ttsenum) {
        return;
    }
    // Keeps row changes during the filling from reaching voicelistClick(); it is called once at
    // the end instead.
    const QSignalBlocker filling(voicelist);
    voicelist->clear();
    for (const VoiceMode& mode : ttsenum->modes()) {
        voicelist->addItem(platform::fromcp1250(mode.modename));
    }
    if (voicelist->count() == 0) {
        return;
    }
    const auto named = voicelist->findItems(QString::fromLatin1(defaultvoicename),
                                            Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The default name must match exactly, including case; failing that, the first voice is taken.
    voicelist->setCurrentRow(named.isEmpty() ? 0 : voicelist->row(named.front()));
    voicelistClick();
}

void TForm4::voicelistClick() {
    if (!ttsenum) {
        return;
    }
    // While the constructor runs the window is not active, so the first selection neither resets
    // the audio nor speaks.
    if (isActiveWindow() && ttscentral) {
        ttscentral->AudioReset();
    }
    const int row = voicelist->currentRow();
    if (row < 0) {
        return;
    }
    const std::vector<VoiceMode> modes = ttsenum->modes();
    // The row serves as an index into a freshly read list of modes, so the list must keep the
    // order of modes(). A row beyond its end leaves selectedmode as it was.
    if (static_cast<std::size_t>(row) >= modes.size()) {
        return;
    }
    selectedmode = modes[static_cast<std::size_t>(row)];
    if (isActiveWindow()) {
        speaktext(selectedvoicename());
    }
}

std::string TForm4::selectedvoicename() const {
    const QListWidgetItem* item = voicelist->currentItem();
    return item ? cp1250(item->text()) : std::string();
}

void TForm4::savevoice() {
    shell::SettingsStore& settings = shell::settingsfile();
    // The voice is stored by name, not by row, so it is found again when the order of voices
    // changes.
    shell::writestring(settings, voicesection, "person", selectedvoicename());
    shell::writeinteger(settings, voicesection, "pitch", pitchtb->value());
    shell::writeinteger(settings, voicesection, "speed", speedtb->value());
    shell::writeinteger(settings, voicesection, "volume", volumetb->value());
}

void TForm4::loadvoice() {
    if (!shell::voiceallowed) {
        return;
    }
    shell::SettingsStore& settings = shell::settingsfile();
    const std::string name = shell::readstring(settings, voicesection, "person", "");
    if (name.empty()) {
        return;
    }
    // Reached only when a name is stored; without one the dialog keeps the voice that
    // fillvoicelist() chose.
    if (voicelist->count() == 0) {
        // No voices at all: the user hears that, rather than of one voice missing.
        selectvoice();
        return;
    }
    const QString wanted = platform::fromcp1250(name);
    int found = -1;
    for (int row = 0; row < voicelist->count() && found < 0; ++row) {
        // Case is ignored here, unlike in the search for the default voice, and the first match
        // wins.
        if (voicelist->item(row)->text().compare(wanted, Qt::CaseInsensitive) == 0) {
            found = row;
        }
    }
    if (found < 0) {
        runtime::showmessage(
            platform::cp1250ToUtf8(shell::localtext(storedvoicemissing) + " " + name));
        runtime::endprocess();
    }
    {
        // With the signal blocked and voicelistClick() called by hand, the choice is recorded
        // exactly once, even if the row was already current and no signal would have come.
        const QSignalBlocker selecting(voicelist);
        voicelist->setCurrentRow(found);
    }
    voicelistClick();
    selectvoice();
    // A slider clamps values to its range, so the voice is selected first: in the starting range
    // of 0 to 10 a stored 150 would become 10. Each value that differs from the slider's current
    // one also goes to the engine through trackbarChange().
    pitchtb->setValue(shell::readinteger(settings, voicesection, "pitch", 0));
    speedtb->setValue(shell::readinteger(settings, voicesection, "speed", 0));
    volumetb->setValue(shell::readinteger(settings, voicesection, "volume", 255));
}

QSlider* TForm4::trackbarfor(VoiceAttribute attribute) const {
    switch (attribute) {
        case VoiceAttribute::speed:
            return speedtb;
        case VoiceAttribute::pitch:
            return pitchtb;
        case VoiceAttribute::volume:
            return volumetb;
    }
    // setrange() uses the result unchecked, so a new attribute needs a case of its own above.
    return nullptr;
}

void TForm4::setrange(VoiceAttribute attribute, int minimum, int maximum, int position,
                      std::optional<int> tickfrequency) {
    QSlider* trackbar = trackbarfor(attribute);
    // Each of these three calls can move the value and so run trackbarChange(). From 0 in the
    // range 0 to 10, a maximum of 250 changes nothing, a minimum of 50 moves the value to 50, and
    // a position of 150 moves it again.
    trackbar->setMaximum(maximum);
    trackbar->setMinimum(minimum);
    trackbar->setValue(position);
    // Without a frequency the tick interval stays as it was.
    if (tickfrequency) {
        trackbar->setTickInterval(*tickfrequency);
    }
}

void TForm4::enablebars() {
    for (QWidget* control :
         {static_cast<QWidget*>(speedtb), static_cast<QWidget*>(speedstatic),
          static_cast<QWidget*>(pitchtb), static_cast<QWidget*>(pitchstatic),
          static_cast<QWidget*>(volumetb), static_cast<QWidget*>(volumestatic)}) {
        control->setEnabled(true);
    }
}

void TForm4::trackbarChange(VoiceAttribute attribute, int position) {
    if (ttscentral) {
        // Drops speech still queued, so a quick series of slider steps does not leave old numbers
        // waiting to be read out.
        ttscentral->AudioReset();
        switch (attribute) {
            case VoiceAttribute::pitch:
                ttscentral->Inject("\\Pit=" + std::to_string(position) + "\\");
                break;
            case VoiceAttribute::speed:
                ttscentral->Inject("\\Spd=" + std::to_string(position) + "\\");
                break;
            case VoiceAttribute::volume:
                // The slider holds the upper byte of a 16-bit level: position 128 sends 32768 and
                // 255 sends 65280.
                ttscentral->Inject("\\Vol=" + std::to_string(position * 256) + "\\");
                break;
        }
    }
    // Changes made by loadvoice() or setrange() while the window is inactive reach the engine but
    // are not read out.
    if (isActiveWindow()) {
        speaktext(std::to_string(position));
    }
}

void TForm4::stopaudioifactive() {
    if (isActiveWindow() && ttscentral) {
        ttscentral->AudioReset();
    }
}

void TForm4::voicelistEnter() {
    // When the dialog opens, FormActivate() already speaks the list's name and voice; without this
    // test the focus entry would repeat them.
    if (!m_announced) {
        return;
    }
    stopaudioifactive();
    speaktext(cp1250(voicestatic->text()) + " " + selectedvoicename());
}

void TForm4::trackbarEnter(QLabel* label, QSlider* trackbar) {
    stopaudioifactive();
    speaktext(cp1250(label->text()) + " " + std::to_string(trackbar->value()));
}

void TForm4::buttonEnter(QPushButton* button) {
    stopaudioifactive();
    speaktext(cp1250(button->text()));
}

void TForm4::FormActivate() {
    speaktext(shell::localtext(11));
    speaktext(cp1250(voicestatic->text()) + " " + selectedvoicename());
    // Raised only after both texts, so a focus entry on the list that arrives while they are being
    // spoken stays silent. Activation speaks them again each time the window becomes active.
    m_announced = true;
}

bool TForm4::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        runtime::reportingerrors([this] { FormActivate(); });
    }
    // The event still goes to the base class, which does its own work on activation.
    return QDialog::event(event);
}

void TForm4::done(int result) {
    // Accepting and rejecting both end here, so the next opening starts with the list's focus
    // announcement held back again.
    m_announced = false;
    QDialog::done(result);
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (platform::isfocusentry(event)) {
        runtime::reportingerrors([&] {
            if (watched == voicelist) {
                voicelistEnter();
            } else if (watched == pitchtb) {
                trackbarEnter(pitchstatic, pitchtb);
            } else if (watched == speedtb) {
                trackbarEnter(speedstatic, speedtb);
            } else if (watched == volumetb) {
                trackbarEnter(volumestatic, volumetb);
            } else if (watched == vyberhlasbitbtn || watched == closebitbtn) {
                buttonEnter(static_cast<QPushButton*>(watched));
            }
        });
    }
    // The announcement does not consume the event; the control still receives its focus as usual.
    return QDialog::eventFilter(watched, event);
}

}  // namespace speech
