#pragma once

#include "platform/qt/keytracker.h"
#include "runtime/machine.h"
#include "sound/wavelist.h"
#include "ui/mainwindowkeys.h"
#include "ui/services.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTimer;

namespace ui {

class AboutBox;
class EnvironmentDialog;
class OpenProgramDialog;
class ReviewWindow;
class ScreenReaderMenu;
class SoundsDialog;
class VoiceDialog;

// The main window: the 24-line screen of the BASIC program and the menu of every command. It is
// built from services that have already read what the shell starts from.
class MainWindow : public QMainWindow, public runtime::RunWindow, public sound::ToneTimer {
    Q_OBJECT

public:
    // executablePath names the window.
    MainWindow(const QString& executablePath, const Services& services);

    // What Start runs from now on, and the file it comes from (empty for none), where the
    // Open program command starts looking.
    void setProgram(std::function<void()> program, const QString& path);

    // Where the open dialog shows its first folder, until a program is chosen in it; by
    // default the current program's folder.
    void setFirstOpenFolder(const QString& folder);

    // The dialogs the menu opens, created after the main window. Not owned.
    void setEnvironmentDialog(EnvironmentDialog* dialog);
    void setVoiceDialog(ui::VoiceDialog* dialog);
    void setSoundsDialog(SoundsDialog* dialog);
    void setReviewWindow(ReviewWindow* window);
    void setAboutBox(AboutBox* box);
    void setOpenProgramDialog(OpenProgramDialog* dialog);

    void setRunCommandsEnabled(bool enabled) override;
    void prepareVoice() override;
    // The voice stored, or the default one, so that every window speaks from the first
    // moment; the default is stored only when the user first starts a program or opens one.
    void takeUpVoiceAtStart();
    void start(int milliseconds) override;
    void stop() override;
    void endCueToneAfter(int milliseconds) override;

    QMenuBar* mainMenu;
    QMenu* programMenu;
    QAction* openProgramAction;
    QAction* startAction;
    QAction* stopAction;
    QPlainTextEdit* screenView;
    QMenu* settingsMenu;
    QAction* environmentAction;
    QAction* voiceAction;
    QAction* soundsAction;
    QTimer* toneTimerClock;
    QTimer* cueToneClock;
    QAction* exitAction;
    QMenu* helpMenu;
    QAction* aboutAction;
    QAction* brailleKeyboardAction;
    QAction* systemVoiceAction;
    QAction* brailleDisplayAction;
    ScreenReaderMenu* screenReaderMenu;

    // What the window's keys hand to the program.
    MainWindowKeys& programKeys() { return m_programKeys; }

    // The window's name: the executable's file name cut before its first dot.
    static QString programName(const QString& executablePath);

signals:
    // A program was chosen with the Open program command; the caller makes it Start's.
    void programChosen(const QString& path);
    // The braille display was switched on or off; the choice is stored already.
    void brailleDisplaySwitched(bool on);

public slots:
    void onOpenProgramTriggered();
    void onStartTriggered();
    void onExitTriggered();
    void onEnvironmentTriggered();
    void onVoiceTriggered();
    void onSoundsTriggered();
    void onAboutTriggered();
    void onSystemVoiceTriggered();
    void onBrailleKeyboardToggled(bool checked);
    void onBrailleDisplayToggled(bool checked);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpWindow(const QString& executablePath);
    void createMenu();
    void showScreen();
    // The cursor's line of the screen on the braille display.
    void showCursorLine();
    void onKeyDown(const platform::KeyStroke& stroke);
    void sayWhyUnavailable(const platform::KeyStroke& stroke);
    void enableVoiceAction();
    void onKeyPress(char typed);
    void onKeyUp(const platform::KeyStroke& stroke);
    bool running() const;
    void takeUpVoice(bool storeDefault);

    Services m_services;
    MainWindowKeys m_programKeys;
    std::function<void()> m_program = [] {};
    QString m_programPath;
    QString m_firstOpenFolder;
    platform::KeyTracker m_keys;
    EnvironmentDialog* m_environmentDialog = nullptr;
    ui::VoiceDialog* m_voiceDialog = nullptr;
    SoundsDialog* m_soundsDialog = nullptr;
    ReviewWindow* m_reviewWindow = nullptr;
    AboutBox* m_aboutBox = nullptr;
    OpenProgramDialog* m_openProgramDialog = nullptr;
};

}  // namespace ui
