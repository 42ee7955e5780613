/*
 * Builds the main window, runs the start-up sequence from its constructor and turns menu commands
 * and keys into calls on the speech, sound, braille and runtime parts. Keys go from the event
 * filter through m_keys to FormKeyDown and FormKeyUp. The window also serves a program run as its
 * RunWindow and the tones as their timer. Whether Start is enabled doubles as the mark of a run in
 * progress, and the way the program is left depends on it.
 */
#include "tform1.h"

#include "braille/brailletable.h"
#include "braille/mainkeys.h"
#include "captions.h"
#include "platform/codepage/cp1250.h"
#include "platform/qt/qtext.h"
#include "profilevalues.h"
#include "resourcelocalizer.h"
#include "runtime/memoryimage.h"
#include "runtime/messages.h"
#include "runtime/screen.h"
#include "settings.h"
#include "sound/sounds.h"
#include "speech/speaking.h"
#include "speech/tform4.h"
#include "tform3.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>

namespace shell {
namespace {

// A setting switched on rises, switched off falls.
void playswitchtones(bool on) {
    constexpr double low = 400;
    constexpr double high = 600;
    sound::playtones({on ? low : high}, 50, 3);
    sound::playtones({on ? high : low}, 50, 3);
}

QString dialogcaption(int offset) {
    return captiontext(offset) + QStringLiteral("...");
}

}  // namespace

// The settings store must be set before this runs, because FormCreate reads the language from it.
// FormCreate comes last since it fills in the actions and the memo made above.
TForm1::TForm1(const QString& executablepath, std::function<void()> program)
    : m_program(std::move(program)),
      m_keys([this](const platform::KeyStroke& stroke) { FormKeyDown(stroke); },
             [this](const platform::KeyStroke& stroke) { FormKeyUp(stroke); }) {
    createmenu();
    printmemo = new QPlainTextEdit(this);
    printmemo->setObjectName(QStringLiteral("printmemo"));
    printmemo->setReadOnly(true);
    printmemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    printmemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The window sees every key before the control that has the focus.
    printmemo->installEventFilter(this);
    installEventFilter(this);
    setCentralWidget(printmemo);
    Timer = new QTimer(this);
    Timer->setSingleShot(false);
    connect(Timer, &QTimer::timeout, this, [] { sound::TimerTimer(); });
    // Large enough to show the whole 24 x 80 screen to a sighted teacher.
    const QFontMetrics metrics(printmemo->font());
    // With an M 10 pixels wide and lines of 20 pixels, 80 columns and 24 rows give 82 * 10 + 40 =
    // 860 by 25 * 20 + 60 = 560 pixels.
    resize(metrics.horizontalAdvance(QLatin1Char('M')) * (runtime::screencolumns + 2) + 40,
           metrics.lineSpacing() * (runtime::screenrows + 1) + 60);
    FormCreate(executablepath);
}

// Creates the actions without texts; FormCreate names them once the language is read.
void TForm1::createmenu() {
    MainMenu = menuBar();
    Programmenu = MainMenu->addMenu(QString());
    Startsubmenu = Programmenu->addAction(QString());
    Startsubmenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    exitsubmenu = Programmenu->addAction(QString());

    settingsmenu = MainMenu->addMenu(QString());
    braillekeyboarditem = settingsmenu->addAction(QString());
    braillekeyboarditem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    braillekeyboarditem->setCheckable(true);
    soundssubmenu = settingsmenu->addAction(QString());
    soundssubmenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    Voicesubmenu = settingsmenu->addAction(QString());
    Voicesubmenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    Voicesubmenu->setEnabled(false);
    usesapi5submenu = settingsmenu->addAction(QString());
    usesapi5submenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    usesapi5submenu->setCheckable(true);
    environmentsubmenu = settingsmenu->addAction(QString());
    environmentsubmenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));

    helpmenu = MainMenu->addMenu(QString());
    aboutsubmenu = helpmenu->addAction(QString());

    connect(Startsubmenu, &QAction::triggered, this, &TForm1::StartsubmenuClick);
    connect(exitsubmenu, &QAction::triggered, this, &TForm1::exitsubmenuClick);
    connect(environmentsubmenu, &QAction::triggered, this, &TForm1::environmentsubmenuClick);
    connect(Voicesubmenu, &QAction::triggered, this, &TForm1::VoicesubmenuClick);
    connect(usesapi5submenu, &QAction::triggered, this, &TForm1::usesapi5submenuClick);
    connect(braillekeyboarditem, &QAction::triggered, this, &TForm1::braillekeyboarditemClick);
}

void TForm1::FormCreate(const QString& executablepath) {
    readlanguage();
    setWindowTitle(programname(executablepath) + QStringLiteral(" - ") + captiontext(1));
    Programmenu->setTitle(captiontext(2));
    Startsubmenu->setText(captiontext(3));
    exitsubmenu->setText(captiontext(33));
    settingsmenu->setTitle(captiontext(4));
    Voicesubmenu->setText(dialogcaption(38));
    usesapi5submenu->setText(captiontext(27));
    environmentsubmenu->setText(dialogcaption(5));
    soundssubmenu->setText(dialogcaption(20));
    braillekeyboarditem->setText(captiontext(46));
    helpmenu->setTitle(captiontext(34));
    aboutsubmenu->setText(captiontext(35));
    printmemo->setAccessibleName(captiontext(26));

    runtime::setscreenlistener([this] { showscreen(); });
    runtime::clearscreen();

    speech::usesapi5 = false;
    speech::voiceready = false;
    runtime::programstarted = false;
    voiceallowed = false;
    pavenasounds = true;
    sndvolume = 0;
    braillekeys = false;
    // Runs before the settings are read, because ttsenum is tested there and on a first start
    // decides voiceallowed.
    speech::speechinit();

    // A step that fails is told to the user and the start goes on: the settings then stay at
    // their defaults for this session, and a memory image that cannot be read is left alone.
    runtime::reportingerrors([this] {
        const SettingsMarks marks = readsettings(speech::ttsenum != nullptr);
        // setChecked does not emit triggered, so restoring the marks neither plays tones nor
        // writes the settings back.
        usesapi5submenu->setChecked(marks.usesapi5);
        braillekeyboarditem->setChecked(marks.braillekeyboard);
    });
    speech::usesapi5 = usesapi5submenu->isChecked();
    // The SAPI 5 voice counts as ready without a choice; otherwise voiceready stays false here and
    // a voice is loaded later, by preparevoice or the voice command.
    speech::voiceready = speech::usesapi5;
    Voicesubmenu->setEnabled(voiceallowed && !usesapi5submenu->isChecked());
    runtime::reportingerrors(runtime::loadram);
    sound::settonetimer(this);
    // Starts as true so that an exception from a damaged bank, which skips the assignment, does
    // not end the program.
    bool bankfound = true;
    // A damaged bank is told and the program goes on without cues; a missing one ends it.
    runtime::reportingerrors([&] { bankfound = sound::loadwavebank(); });
    if (!bankfound) {
        runtime::endprocess();
    }
    // Without the table the braille keyboard gives spaces only; everything else works.
    braille::brlfilename = "czech.ebt";
    runtime::reportingerrors(braille::loadbrltable);
    braille::brlprefix.clear();
}

// "shell.old.exe" gives "shell". Without a dot indexOf returns -1, and left then returns the whole
// name.
QString TForm1::programname(const QString& executablepath) {
    const QString name = QFileInfo(executablepath).fileName();
    return name.left(name.indexOf(QLatin1Char('.')));
}

void TForm1::setenvironmentdialog(TForm3* dialog) {
    m_environmentdialog = dialog;
}

void TForm1::setvoicedialog(speech::TForm4* dialog) {
    m_voicedialog = dialog;
}

void TForm1::showscreen() {
    QStringList lines;
    for (const std::string& line : runtime::screenlines) {
        lines << platform::fromcp1250(line);
    }
    printmemo->setPlainText(lines.join(QLatin1Char('\n')));
}

// Exit and the braille keyboard item are left out and stay usable during a run. Disabling
// Startsubmenu is also what makes running() true.
void TForm1::setruncommandsenabled(bool enabled) {
    Startsubmenu->setEnabled(enabled);
    soundssubmenu->setEnabled(enabled);
    environmentsubmenu->setEnabled(enabled);
    Voicesubmenu->setEnabled(enabled);
    usesapi5submenu->setEnabled(enabled);
    helpmenu->menuAction()->setEnabled(enabled);
}

// Tries the stored voice first. If voiceready is still false after that, a default is selected,
// saved and loaded, so the second load has a stored voice to find. With SAPI 5, or with speech not
// allowed, nothing is loaded.
void TForm1::preparevoice() {
    if (usesapi5submenu->isChecked()) {
        return;
    }
    if (voiceallowed) {
        m_voicedialog->loadvoice();
    }
    // No voice stored yet: the default voice of the list becomes the stored one.
    if (!speech::voiceready && voiceallowed) {
        speech::selectvoice();
        m_voicedialog->savevoice();
        m_voicedialog->loadvoice();
    }
}

bool TForm1::running() const {
    return !Startsubmenu->isEnabled();
}

void TForm1::StartsubmenuClick() {
    runtime::reportingerrors([this] { runtime::runprogram(*this, m_program); });
}

// When idle, close() leads to closeEvent and the window closes normally. During a run the process
// is ended instead, for the reason given in closeEvent.
void TForm1::exitsubmenuClick() {
    runtime::saveramonexit();
    if (!running()) {
        close();
        return;
    }
    runtime::endprocess();
}

void TForm1::closeEvent(QCloseEvent* event) {
    runtime::saveramonexit();
    if (running()) {
        // The run is still on the stack below this handler; returning into it with the
        // window gone would leave the program waiting for nothing.
        runtime::endprocess();
    }
    event->accept();
}

// Watches both the memo and the window. The base call returns false, so a key handled here still
// reaches the control it was meant for.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A key the memo does not take goes on to the window: handle it where it arrived only.
    QWidget* focus = QApplication::focusWidget();
    const bool arrived = watched == focus || (focus == nullptr && watched == this);
    if (arrived && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        runtime::reportingerrors([&] { m_keys.feed(*static_cast<QKeyEvent*>(event)); });
    } else if (event->type() == QEvent::WindowDeactivate) {
        // Keys released while another window is active are not reported here, so a held key would
        // otherwise still count as down.
        m_keys.clear();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Silences speech and ends a tone wait before the key is acted on, so a key press interrupts the
// output. The key is handled by its virtual code first; if it also carries text, the first
// character goes on to FormKeyPress in Windows-1250.
void TForm1::FormKeyDown(const platform::KeyStroke& stroke) {
    speech::stopspeech();
    sound::endtonewait();
    const auto action = braille::mainkeydown(stroke.virtualkey, {stroke.shift, stroke.alt}, m_keys);
    switch (action) {
        case braille::KeyDownAction::endprogram:
            runtime::saveramonexit();
            runtime::endprocess();
        case braille::KeyDownAction::openvirtualscreen:
            // The screen review window arrives with its own part of the program.
        case braille::KeyDownAction::none:
            break;
    }
    if (!stroke.text.isEmpty()) {
        FormKeyPress(platform::tocp1250(stroke.text.left(1)).front());
    }
}

void TForm1::FormKeyPress(char typed) {
    braille::mainkeypress(typed, m_keys);
}

void TForm1::FormKeyUp(const platform::KeyStroke& stroke) {
    braille::mainkeyup(stroke.virtualkey);
}

void TForm1::braillekeyboarditemClick(bool checked) {
    // The two guarded steps are separate, so a failing tone does not keep the new value from being
    // stored.
    runtime::reportingerrors([checked] { playswitchtones(checked); });
    braillekeys = checked;
    runtime::reportingerrors(writesettings);
}

// The timer repeats until stop() is called; starting it while it runs begins the count anew with
// the new interval.
void TForm1::start(int milliseconds) {
    Timer->start(milliseconds);
}

void TForm1::stop() {
    Timer->stop();
}

void TForm1::environmentsubmenuClick() {
    constexpr int restartneeded = 6;
    runtime::reportingerrors([this] {
        TForm3& dialog = *m_environmentdialog;
        // Base 2000 gives index 1. A change of selection makes the dialog set langbase itself,
        // which is why writelanguage below needs no value from here.
        dialog.setitemindex(langbase / 1000 - 1);
        // Read back rather than computed, since setitemindex limits the index: with three
        // languages, base 9000 gives 8 but selects 2.
        const int remembered = dialog.itemindex();
        dialog.languagergroup->setFocus();
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        writelanguage();
        // The captions of this window are set in FormCreate alone, so a new language reaches them
        // at the next start.
        if (dialog.itemindex() != remembered) {
            runtime::showmessage(platform::cp1250ToUtf8(localtext(restartneeded)));
        }
    });
}

void TForm1::VoicesubmenuClick() {
    constexpr int voiceturnedoff = 18;
    constexpr int voiceselected = 19;
    runtime::reportingerrors([this] {
        if (!voiceallowed) {
            runtime::showmessage(platform::cp1250ToUtf8(localtext(voiceturnedoff)));
            return;
        }
        // With no voice ready, a default is selected and stored first, so that loadvoice below has
        // one to load.
        if (!speech::voiceready) {
            speech::selectvoice();
            m_voicedialog->savevoice();
        }
        m_voicedialog->loadvoice();
        m_voicedialog->voicelist->setFocus();
        if (m_voicedialog->exec() == QDialog::Accepted) {
            m_voicedialog->savevoice();
            m_voicedialog->loadvoice();
            speech::speaktext(localtext(voiceselected));
        } else {
            speech::speaktext(platform::tocp1250(windowTitle()));
        }
    });
}

void TForm1::usesapi5submenuClick() {
    // The action has toggled its own mark already.
    const bool systemvoice = usesapi5submenu->isChecked();
    // Turning SAPI 5 off leaves no voice ready, so the next preparevoice or voice command has to
    // load or select one.
    speech::usesapi5 = systemvoice;
    speech::voiceready = systemvoice;
    Voicesubmenu->setEnabled(!systemvoice);
    runtime::reportingerrors(
        [systemvoice] { writebool(settingsfile(), "Voice", "SAPI5", systemvoice); });
}

}  // namespace shell
