/*
 * Joins the menu, the keys and the read-only screen view to the machine, speech, sounds and
 * settings in m_services. Key events caught by the filter go through m_keys to onKeyDown and
 * onKeyUp, where m_programKeys translates them for the program and names what is left for the
 * window to do. Whether a run is on is read from the enabled state of startAction, so
 * setRunCommandsEnabled both switches the commands and records the run. The dialogs are handed in
 * after construction and must be set before their commands are used; only the review window is
 * checked for null.
 */
#include "ui/mainwindow.h"

#include "braille/brailletable.h"
#include "braille/display.h"
#include "core/captions.h"
#include "core/codepage.h"
#include "core/messages.h"
#include "core/qtext.h"
#include "core/settings.h"
#include "core/texts.h"
#include "sound/sounds.h"
#include "speech/echo.h"
#include "speech/speaking.h"
#include "ui/aboutbox.h"
#include "ui/environmentdialog.h"
#include "ui/mainwindowkeys.h"
#include "ui/menubaraltkey.h"
#include "ui/menuspeech.h"
#include "ui/openprogramdialog.h"
#include "ui/reviewwindow.h"
#include "ui/screenreadermenu.h"
#include "ui/soundsdialog.h"
#include "ui/voicedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTimer>

namespace ui {
namespace {

// A setting switched on rises, switched off falls.
void playSwitchTones(sound::Cues& cues, bool on) {
    constexpr double low = 400;
    constexpr double high = 600;
    constexpr int milliseconds = 50;
    constexpr std::int32_t octave = 3;
    // Switching on plays 400 and then 600, switching off 600 and then 400, each tone for 50
    // milliseconds.
    cues.playCueTones(
        {{{on ? low : high}, milliseconds, octave}, {{on ? high : low}, milliseconds, octave}});
}

// A speech service lost earlier may be back: each run and each switch of the system voice
// reaches for it again.
void retrySpeechService(speech::Speech& speech) {
    // Without a system voice there is nothing to reach for, and the call does nothing.
    if (speech.systemVoice) {
        speech.systemVoice->retryService();
    }
}

// The three dots are the usual sign that a command opens a dialog instead of acting at once.
QString dialogCaption(const core::Texts& texts, core::LocalText text) {
    return texts.caption(text) + QStringLiteral("...");
}

}  // namespace

MainWindow::MainWindow(const QString& executablePath, const Services& services)
    : m_services(services),
      m_programKeys(services),
      m_keys([this](const platform::KeyStroke& stroke) { onKeyDown(stroke); },
             [this](const platform::KeyStroke& stroke) { onKeyUp(stroke); }) {
    createMenu();
    // createMenu() must have run by now: both helpers are handed the menu bar it stores in
    // mainMenu.
    new MenuBarAltKey(*mainMenu);
    new MenuSpeech(*mainMenu, m_services);
    screenView = new QPlainTextEdit(this);
    screenView->setObjectName(QStringLiteral("printmemo"));
    screenView->setReadOnly(true);
    screenView->setLineWrapMode(QPlainTextEdit::NoWrap);
    screenView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The window sees every key before the control that has the focus.
    screenView->installEventFilter(this);
    // The window filters its own events too, so that keys still count when no control has the
    // focus and its activation reaches eventFilter().
    installEventFilter(this);
    setCentralWidget(screenView);
    toneTimerClock = new QTimer(this);
    // This clock repeats until stop() is called, while cueToneClock fires once for each
    // endCueToneAfter().
    toneTimerClock->setSingleShot(false);
    // A coarse timer may end a tone up to 5 % early or late.
    toneTimerClock->setTimerType(Qt::PreciseTimer);
    connect(toneTimerClock, &QTimer::timeout, this,
            [this] { m_services.cues.onToneTimerTimeout(); });
    cueToneClock = new QTimer(this);
    cueToneClock->setSingleShot(true);
    cueToneClock->setTimerType(Qt::PreciseTimer);
    connect(cueToneClock, &QTimer::timeout, this, [this] { m_services.cues.onCueToneTimeout(); });
    // Large enough to show the whole 24 x 80 screen to a sighted teacher.
    const QFontMetrics metrics(screenView->font());
    // One M can stand for any column because the font is the fixed-width one: 80 columns and 2
    // spare ones make 82 widths, plus 40 pixels.
    resize(metrics.horizontalAdvance(QLatin1Char('M')) * (runtime::screenColumns + 2) + 40,
           metrics.lineSpacing() * (runtime::screenRows + 1) + 60);
    // This comes last because it fills in the texts of the actions and of screenView, and attaches
    // the listener that writes into screenView.
    setUpWindow(executablePath);
}

// The menus and actions are made with empty texts, which setUpWindow() fills in later. Shortcuts
// and enabled states are set here, since they do not depend on the language.
void MainWindow::createMenu() {
    mainMenu = menuBar();
    programMenu = mainMenu->addMenu(QString());
    openProgramAction = programMenu->addAction(QString());
    openProgramAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    startAction = programMenu->addAction(QString());
    startAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    stopAction = programMenu->addAction(QString());
    // Start begins enabled and Stop disabled, which running() reads as no run being on.
    stopAction->setEnabled(false);
    exitAction = programMenu->addAction(QString());

    settingsMenu = mainMenu->addMenu(QString());
    brailleKeyboardAction = settingsMenu->addAction(QString());
    brailleKeyboardAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    brailleKeyboardAction->setCheckable(true);
    soundsAction = settingsMenu->addAction(QString());
    soundsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    voiceAction = settingsMenu->addAction(QString());
    voiceAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // Off until enableVoiceAction(), at the end of setUpWindow(), can decide from the settings and
    // the system voice mark.
    voiceAction->setEnabled(false);
    systemVoiceAction = settingsMenu->addAction(QString());
    systemVoiceAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    systemVoiceAction->setCheckable(true);
    brailleDisplayAction = settingsMenu->addAction(QString());
    brailleDisplayAction->setCheckable(true);
    environmentAction = settingsMenu->addAction(QString());
    environmentAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    screenReaderMenu = new ScreenReaderMenu(*settingsMenu, m_services);

    helpMenu = mainMenu->addMenu(QString());
    aboutAction = helpMenu->addAction(QString());

    // The checkable actions use triggered as well, not toggled: setChecked() does not emit it, so
    // setUpWindow() can show the stored states without playing tones or writing settings.
    connect(openProgramAction, &QAction::triggered, this, &MainWindow::onOpenProgramTriggered);
    connect(startAction, &QAction::triggered, this, &MainWindow::onStartTriggered);
    connect(stopAction, &QAction::triggered, this, [this] { m_services.machine.requestStop(); });
    connect(exitAction, &QAction::triggered, this, &MainWindow::onExitTriggered);
    connect(environmentAction, &QAction::triggered, this, &MainWindow::onEnvironmentTriggered);
    connect(voiceAction, &QAction::triggered, this, &MainWindow::onVoiceTriggered);
    connect(systemVoiceAction, &QAction::triggered, this, &MainWindow::onSystemVoiceTriggered);
    connect(soundsAction, &QAction::triggered, this, &MainWindow::onSoundsTriggered);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::onAboutTriggered);
    connect(brailleKeyboardAction, &QAction::triggered, this,
            &MainWindow::onBrailleKeyboardToggled);
    connect(brailleDisplayAction, &QAction::triggered, this, &MainWindow::onBrailleDisplayToggled);
}

void MainWindow::setUpWindow(const QString& executablePath) {
    setWindowTitle(programName(executablePath) + QStringLiteral(" - ") +
                   m_services.texts.caption(core::LocalText::productName));
    programMenu->setTitle(m_services.texts.caption(core::LocalText::programMenu));
    openProgramAction->setText(
        QString::fromStdString(m_services.texts.own(core::OwnText::openProgram)));
    startAction->setText(m_services.texts.caption(core::LocalText::startAction));
    stopAction->setText(QString::fromStdString(m_services.texts.own(core::OwnText::stopRun)));
    exitAction->setText(m_services.texts.caption(core::LocalText::exit));
    settingsMenu->setTitle(m_services.texts.caption(core::LocalText::settingsMenu));
    voiceAction->setText(dialogCaption(m_services.texts, core::LocalText::voiceAction));
    systemVoiceAction->setText(m_services.texts.caption(core::LocalText::useSystemVoice));
    environmentAction->setText(dialogCaption(m_services.texts, core::LocalText::environmentAction));
    soundsAction->setText(dialogCaption(m_services.texts, core::LocalText::soundsAction));
    brailleKeyboardAction->setText(m_services.texts.caption(core::LocalText::brailleKeyboard));
    brailleDisplayAction->setText(
        QString::fromStdString(m_services.texts.own(core::OwnText::brailleDisplay)));
    helpMenu->setTitle(m_services.texts.caption(core::LocalText::helpMenu));
    aboutAction->setText(m_services.texts.caption(core::LocalText::aboutAction));
    screenView->setAccessibleName(m_services.texts.caption(core::LocalText::screen));

    // From here on the reports of the screen redraw the view. The listener is in place before the
    // first clear().
    m_services.machine.screen.setListener([this] { showScreen(); });
    m_services.machine.screen.clear();

    // The marks come before enableVoiceAction(), which reads the mark of the system voice action.
    systemVoiceAction->setChecked(m_services.speech.useSystemVoice);
    brailleKeyboardAction->setChecked(m_services.settings.brailleKeys);
    brailleDisplayAction->setChecked(m_services.settings.brailleDisplay);
    enableVoiceAction();
    // The window serves the cues as their timer: they drive the two clocks through start(), stop()
    // and endCueToneAfter().
    m_services.cues.setToneTimer(this);
}

QString MainWindow::programName(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).fileName();
    // For a name without a dot indexOf() gives -1, and left(-1) keeps the whole name.
    return name.left(name.indexOf(QLatin1Char('.')));
}

void MainWindow::setEnvironmentDialog(EnvironmentDialog* dialog) {
    m_environmentDialog = dialog;
}

void MainWindow::setVoiceDialog(ui::VoiceDialog* dialog) {
    m_voiceDialog = dialog;
}

void MainWindow::setSoundsDialog(SoundsDialog* dialog) {
    m_soundsDialog = dialog;
}

void MainWindow::setReviewWindow(ReviewWindow* window) {
    m_reviewWindow = window;
}

void MainWindow::setAboutBox(AboutBox* box) {
    m_aboutBox = box;
}

void MainWindow::setOpenProgramDialog(OpenProgramDialog* dialog) {
    m_openProgramDialog = dialog;
}

void MainWindow::setFirstOpenFolder(const QString& folder) {
    m_firstOpenFolder = folder;
}

// Until this is called, m_program is the function that does nothing from its initializer, so Start
// still has something callable to pass on.
void MainWindow::setProgram(std::function<void()> program, const QString& path) {
    m_program = std::move(program);
    m_programPath = path;
}

// Rebuilds the whole text from the rows of the machine, which are kept in code page 1250, and
// replaces what the view showed before.
void MainWindow::showScreen() {
    QStringList lines;
    for (const std::string& line : m_services.machine.screen.lines) {
        lines << core::fromCp1250(line);
    }
    screenView->setPlainText(lines.join(QLatin1Char('\n')));
}

void MainWindow::showCursorLine() {
    // The row is used as an index without a check, so the cursor must lie within the lines of the
    // screen.
    const std::uint8_t row = m_services.machine.screen.cursor.row();
    m_services.display.showLine(m_services.machine.screen.lines[row],
                                m_services.machine.screen.cursor.column());
}

// enabled is false for the length of a run. Exit and the two braille switches are not touched
// here, so they stay usable while a program runs.
void MainWindow::setRunCommandsEnabled(bool enabled) {
    openProgramAction->setEnabled(enabled);
    startAction->setEnabled(enabled);
    // Only a run can be stopped.
    stopAction->setEnabled(!enabled);
    soundsAction->setEnabled(enabled);
    environmentAction->setEnabled(enabled);
    // Must follow the change of startAction: enableVoiceAction() asks running(), which reads that
    // action, and would otherwise go by the old state.
    enableVoiceAction();
    systemVoiceAction->setEnabled(enabled);
    helpMenu->menuAction()->setEnabled(enabled);
}

// The voice dialog is for the enumerated voices: not while the system voice speaks, not with
// speech switched off, not during a run.
void MainWindow::enableVoiceAction() {
    voiceAction->setEnabled(!running() && m_services.settings.voiceAllowed &&
                            !systemVoiceAction->isChecked());
}

void MainWindow::prepareVoice() {
    takeUpVoice(true);
}

void MainWindow::takeUpVoiceAtStart() {
    takeUpVoice(false);
}

// The stored voice is tried first; selectVoice() picks one only if voiceReady is still false after
// that. With the system voice marked, or speech switched off, nothing is loaded or stored.
void MainWindow::takeUpVoice(bool storeDefault) {
    if (systemVoiceAction->isChecked()) {
        return;
    }
    if (m_services.settings.voiceAllowed) {
        m_voiceDialog->loadVoice();
    }
    if (!m_services.speech.voiceReady && m_services.settings.voiceAllowed) {
        m_services.speech.selectVoice();
        // No voice stored yet: the default voice of the list becomes the stored one.
        if (storeDefault) {
            m_voiceDialog->saveVoice();
            m_voiceDialog->loadVoice();
        }
    }
}

bool MainWindow::running() const {
    // Disabling startAction for any other reason would count as a run: Exit would then end the
    // process instead of closing the window, and the shortcuts would be answered as during a run.
    return !startAction->isEnabled();
}

void MainWindow::onOpenProgramTriggered() {
    // A teacher opens a program before the first Start, when no voice has been taken up
    // yet: this dialog is the first that must be heard.
    prepareVoice();
    OpenProgramDialog& dialog = *m_openProgramDialog;
    const QFileInfo current(m_programPath);
    // The folder of the current program may be gone, and then the working directory is used.
    // m_firstOpenFolder goes before both as long as it is set.
    const bool besideCurrent = !m_programPath.isEmpty() && current.absoluteDir().exists();
    QString folder = besideCurrent ? current.absolutePath() : QDir::currentPath();
    if (!m_firstOpenFolder.isEmpty()) {
        folder = m_firstOpenFolder;
    }
    dialog.showFolder(folder, m_programPath);
    dialog.entryList->setFocus();
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString chosen = dialog.chosenProgram();
    // Cleared only after a choice, so a cancelled dialog opens in the same first folder the next
    // time.
    m_firstOpenFolder.clear();
    // The choice holds for this session even where the settings file cannot keep it.
    emit programChosen(chosen);
    m_services.speech.speaknowait(core::toCp1250(QFileInfo(chosen).fileName()));
    m_services.settings.writeLastProgram(QFile::encodeName(chosen).toStdString());
}

void MainWindow::onStartTriggered() {
    // The service is tried before the run begins, so that a voice that has come back can speak
    // from the start of it. runProgram() gets this window as its RunWindow and calls back through
    // that interface.
    retrySpeechService(m_services.speech);
    m_services.machine.runProgram(*this, m_program);
}

void MainWindow::onExitTriggered() {
    m_services.machine.saveRamOnExit();
    // Outside a run close() leads to closeEvent(), which calls saveRamOnExit() once more, so that
    // call must bear being repeated. During a run the process is ended instead, for the reason
    // given in closeEvent().
    if (!running()) {
        close();
        return;
    }
    m_services.machine.endProcess();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The saving stands before endProcess(), as nothing placed after that call can be relied on to
    // run.
    m_services.machine.saveRamOnExit();
    if (running()) {
        // The run is still on the stack below this handler; returning into it with the
        // window gone would leave the program waiting for nothing.
        m_services.machine.endProcess();
    }
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A key the memo does not take goes on to the window: handle it where it arrived only.
    QWidget* focus = QApplication::focusWidget();
    // With the focus in screenView a key counts there, and the same key passed up to the window
    // does not; otherwise one press would be fed twice. With no focus at all the window itself
    // counts.
    const bool arrived = watched == focus || (focus == nullptr && watched == this);
    if (arrived && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        m_keys.feed(*static_cast<QKeyEvent*>(event));
    } else if (event->type() == QEvent::WindowDeactivate) {
        // Releases made in another window do not arrive here. Without the clearing, an F let go
        // elsewhere would still count as held and add dot 1 to the next chord.
        m_keys.clear();
    } else if (watched == this && event->type() == QEvent::WindowActivate) {
        showCursorLine();
        // Asking the desktop takes a moment: between a run's answers the listeners' own
        // reports are enough.
        if (!running()) {
            screenReaderMenu->refresh();
        }
    }
    // Keys are only watched, not taken: the result is that of the base class, so the view and the
    // shortcuts still get them.
    return QMainWindow::eventFilter(watched, event);
}

// A shortcut whose command cannot run now is answered with the reason; the key still goes where
// it went before (to a running program).
void MainWindow::sayWhyUnavailable(const platform::KeyStroke& stroke) {
    // The shortcuts below are Ctrl with a letter. Ctrl together with Alt is left out, since AltGr
    // can arrive that way while a letter is being typed.
    if (!stroke.control || stroke.alt) {
        return;
    }
    for (const QAction* action : {openProgramAction, startAction, soundsAction, voiceAction,
                                  systemVoiceAction, environmentAction}) {
        const QKeySequence shortcut = action->shortcut();
        // An enabled action answers its own shortcut and is passed over. Letters have the same
        // code as a virtual key and as a Qt::Key, so S matches Qt::Key_S directly.
        if (action->isEnabled() || shortcut.isEmpty() ||
            shortcut[0].key() != Qt::Key(stroke.virtualKey)) {
            continue;
        }
        // A run is named first, because it disables all of these actions. Outside a run it is
        // voiceAction that enableVoiceAction() may have switched off, either for the system voice
        // or because speech is off.
        if (running() || systemVoiceAction->isChecked()) {
            m_services.speech.speaknowait(core::utf8ToCp1250(
                m_services.texts.own(running() ? core::OwnText::availableAfterTheRun
                                               : core::OwnText::voiceOfTheSystem)));
        } else {
            // Speech is switched off: the reason can only be shown.
            m_services.messages.show(
                core::cp1250ToUtf8(m_services.texts.local(core::LocalText::voiceTurnedOff)));
        }
        return;
    }
}

void MainWindow::onKeyDown(const platform::KeyStroke& stroke) {
    // Speech is silenced before sayWhyUnavailable(), as the reason spoken there would otherwise be
    // cut off at once.
    m_services.speech.stopspeech();
    sayWhyUnavailable(stroke);
    m_services.cues.endToneWait();
    const auto action =
        m_programKeys.keyDown(stroke.virtualKey, {stroke.shift, stroke.alt}, m_keys);
    switch (action) {
        case ui::KeyDownAction::endProgram:
            m_services.machine.saveRamOnExit();
            m_services.machine.endProcess();
        case ui::KeyDownAction::stopRun:
            m_services.machine.requestStop();
            break;
        case ui::KeyDownAction::openVirtualScreen:
            if (m_reviewWindow != nullptr) {
                m_reviewWindow->openReview();
            }
            break;
        case ui::KeyDownAction::none:
            break;
    }
    // A stroke without text, such as an arrow, ends with keyDown(). Of a longer text only the
    // first character is passed on.
    if (!stroke.text.isEmpty()) {
        onKeyPress(core::toCp1250(stroke.text.left(1)).front());
    }
}

void MainWindow::onKeyPress(char typed) {
    m_programKeys.keyPress(typed, m_keys);
}

void MainWindow::onKeyUp(const platform::KeyStroke& stroke) {
    m_programKeys.keyUp(stroke.virtualKey);
}

void MainWindow::onBrailleKeyboardToggled(bool checked) {
    playSwitchTones(m_services.cues, checked);
    // MainWindowKeys reads this field at each key, so the switch holds from the next key on, even
    // during a run.
    m_services.settings.brailleKeys = checked;
    m_services.settings.write();
}

void MainWindow::onBrailleDisplayToggled(bool checked) {
    playSwitchTones(m_services.cues, checked);
    // The field is set before the signal goes out, so a receiver that looks into the settings
    // finds the new choice there.
    m_services.settings.brailleDisplay = checked;
    emit brailleDisplaySwitched(checked);
    m_services.settings.writeBrailleDisplayChoice();
}

void MainWindow::start(int milliseconds) {
    // Starting a clock that already runs restarts it with the new interval.
    toneTimerClock->start(milliseconds);
}

void MainWindow::stop() {
    toneTimerClock->stop();
}

void MainWindow::endCueToneAfter(int milliseconds) {
    // A second call before the time is up replaces the earlier end, so the timeout comes once,
    // counted from the latest call.
    cueToneClock->start(milliseconds);
}

void MainWindow::onEnvironmentTriggered() {
    EnvironmentDialog& dialog = *m_environmentDialog;
    // The bases of the languages lie 1000 apart: base 1000 gives index 0, base 2000 gives index 1.
    dialog.setItemIndex(m_services.texts.languageBase() / 1000 - 1);
    const int remembered = dialog.itemIndex();
    const std::int32_t shellLanguage = m_services.texts.languageBase();
    dialog.languageGroup->setFocus();
    if (dialog.exec() != QDialog::Accepted) {
        // The arrows switch the texts as they move: a cancel puts back the shell's language.
        m_services.texts.setLanguageBase(shellLanguage);
        return;
    }
    m_services.settings.writeLanguage(m_services.texts.languageBase());
    // The choice is stored in either case; the notice about the restart appears only when a
    // different entry was accepted.
    if (dialog.itemIndex() != remembered) {
        m_services.messages.show(
            core::cp1250ToUtf8(m_services.texts.local(core::LocalText::restartNeeded)));
    }
}

void MainWindow::onVoiceTriggered() {
    if (!m_services.settings.voiceAllowed) {
        m_services.messages.show(
            core::cp1250ToUtf8(m_services.texts.local(core::LocalText::voiceTurnedOff)));
        return;
    }
    // With no voice ready, one is selected and stored first, so that loadVoice() has a stored
    // voice to take up before the dialog opens.
    if (!m_services.speech.voiceReady) {
        m_services.speech.selectVoice();
        m_voiceDialog->saveVoice();
    }
    m_voiceDialog->loadVoice();
    m_voiceDialog->voiceList->setFocus();
    if (m_voiceDialog->exec() == QDialog::Accepted) {
        m_voiceDialog->saveVoice();
        m_voiceDialog->loadVoice();
        m_services.speech.speaktext(m_services.texts.local(core::LocalText::voiceSelected));
    } else {
        // After a cancel the title tells a listener that the main window is back.
        m_services.speech.announce(core::toCp1250(windowTitle()));
    }
}

void MainWindow::onSoundsTriggered() {
    SoundsDialog& dialog = *m_soundsDialog;
    dialog.voiceCheckBox->setChecked(m_services.settings.voiceAllowed);
    dialog.soundsCheckBox->setChecked(m_services.settings.soundCuesOn);
    // Stored volumes between the steps of the bar fall to the step below.
    const std::int32_t stored = m_services.settings.soundVolume;
    // Slider value 0 stands for -10000 and each step for 100. A stored -2550 gives 7450 / 100 =
    // 74, which turns back into -2600 on the next line.
    dialog.volumeSlider->setValue((stored + 10000) / 100);
    m_services.settings.soundVolume = dialog.volumeSlider->value() * 100 - 10000;
    dialog.volumeSlider->setEnabled(m_services.settings.soundCuesOn);
    const std::int32_t remembered = m_services.settings.soundVolume;
    dialog.voiceCheckBox->setFocus();
    if (dialog.exec() != QDialog::Accepted) {
        m_services.settings.soundVolume = remembered;
        return;
    }
    // Switching speech on needs a voice. Without an enumerator the box is unticked again, and the
    // lines below then leave voiceAllowed false; otherwise a voice is selected and stored before
    // speech is allowed.
    if (dialog.voiceCheckBox->isChecked() && !m_services.settings.voiceAllowed) {
        if (!m_services.speech.voiceEnumerator) {
            dialog.voiceCheckBox->setChecked(false);
            m_services.messages.show(
                core::cp1250ToUtf8(m_services.texts.local(core::LocalText::noVoicesAvailable)));
        } else {
            m_voiceDialog->fillVoiceList();
            m_services.speech.selectVoice();
            m_voiceDialog->saveVoice();
        }
    }
    // Only the user's own change is a choice to keep: a box left as it was shows this
    // start's state, which may be a fallback.
    if (dialog.voiceCheckBox->isChecked() != m_services.settings.voiceAllowed) {
        m_services.settings.voiceAllowedChoice = dialog.voiceCheckBox->isChecked();
    }
    m_services.settings.voiceAllowed = dialog.voiceCheckBox->isChecked();
    // Must follow the assignment of voiceAllowed, which decides whether the voice command is
    // available.
    enableVoiceAction();
    m_services.settings.soundCuesOn = dialog.soundsCheckBox->isChecked();
    m_services.settings.write();
}

void MainWindow::onAboutTriggered() {
    m_aboutBox->exec();
}

void MainWindow::onSystemVoiceTriggered() {
    // The action has toggled its own mark already.
    const bool systemVoiceChosen = systemVoiceAction->isChecked();
    retrySpeechService(m_services.speech);
    m_services.speech.useSystemVoice = systemVoiceChosen;
    // The system voice counts as ready at once. Going back clears the flag, so that takeUpVoice()
    // can tell whether loading the stored voice was enough or one must be selected.
    m_services.speech.voiceReady = systemVoiceChosen;
    enableVoiceAction();
    playSwitchTones(m_services.cues, systemVoiceChosen);
    m_services.settings.writeSystemVoiceChoice(systemVoiceChosen);
    // The voice that speaks from now on is taken up at once, and says the new state.
    if (!systemVoiceChosen) {
        takeUpVoice(true);
    }
    m_services.speech.speaknowait(
        core::spokenCaption(systemVoiceAction->text()) + ", " +
        core::utf8ToCp1250(m_services.texts.own(systemVoiceChosen ? core::OwnText::checked
                                                                  : core::OwnText::notChecked)));
}

}  // namespace ui
