#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QWidget;

namespace ui {

// Alt+F4 in a window of the shell that does not take it itself (a message box, a settings
// dialog, the review) ends the shell, as it does in the main window and the answer dialog:
// without a window manager nothing else would close that window, and the pupil would be stuck
// behind it. Under a window manager, the manager takes Alt+F4 before the shell sees it.
// Installed on the application, it sees every key first. Contract: user-interface thread.
class ExitKey : public QObject {
public:
    // exitShell ends the shell; the windows named take Alt+F4 themselves.
    ExitKey(std::function<void()> exitShell, std::vector<const QWidget*> ownHandling);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_exitShell;
    std::vector<const QWidget*> m_ownHandling;
};

}  // namespace ui
