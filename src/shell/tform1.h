#pragma once

#include "platform/qt/keytracker.h"
#include "runtime/runcontrol.h"
#include "sound/wavelist.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTimer;

namespace speech {
class TForm4;
}

namespace shell {

class TForm3;

// The main window: the 24-line screen of the BASIC program and the menu of every command.
// Creating it runs the start-up sequence of the shell.
class TForm1 : public QMainWindow, public runtime::RunWindow, public sound::ToneTimer {
    Q_OBJECT

public:
    // executablepath names the window; program is what Start runs.
    TForm1(const QString& executablepath, std::function<void()> program);

    // The dialogs the menu opens, created after the main window. Not owned.
    void setenvironmentdialog(TForm3* dialog);
    void setvoicedialog(speech::TForm4* dialog);

    void setruncommandsenabled(bool enabled) override;
    void preparevoice() override;
    void start(int milliseconds) override;
    void stop() override;

    QMenuBar* MainMenu;
    QMenu* Programmenu;
    QAction* Startsubmenu;
    QPlainTextEdit* printmemo;
    QMenu* settingsmenu;
    QAction* environmentsubmenu;
    QAction* Voicesubmenu;
    QAction* soundssubmenu;
    QTimer* Timer;
    QAction* exitsubmenu;
    QMenu* helpmenu;
    QAction* aboutsubmenu;
    QAction* braillekeyboarditem;
    QAction* usesapi5submenu;

    // The window's name: the executable's file name cut before its first dot.
    static QString programname(const QString& executablepath);

public slots:
    void StartsubmenuClick();
    void exitsubmenuClick();
    void environmentsubmenuClick();
    void VoicesubmenuClick();
    void usesapi5submenuClick();
    void braillekeyboarditemClick(bool checked);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QString& executablepath);
    void createmenu();
    void showscreen();
    void FormKeyDown(const platform::KeyStroke& stroke);
    void FormKeyPress(char typed);
    void FormKeyUp(const platform::KeyStroke& stroke);
    bool running() const;

    std::function<void()> m_program;
    platform::KeyTracker m_keys;
    TForm3* m_environmentdialog = nullptr;
    speech::TForm4* m_voicedialog = nullptr;
};

}  // namespace shell
