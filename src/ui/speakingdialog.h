#pragma once

#include "ui/services.h"

#include <QDialog>
#include <string>
#include <vector>

namespace ui {

// A dialog that speaks for itself, for a pupil with no screen reader running: when it opens it
// says its caption, what it has to tell, and the focused control; each control says its name and
// state when the focus reaches it; closing stops what it was saying. Nothing waits for speech.
class SpeakingDialog : public QDialog {
    Q_OBJECT

public:
    explicit SpeakingDialog(const Services& services, QWidget* parent = nullptr);

protected:
    // What a control says when the focus reaches it (Windows-1250): a button its caption.
    virtual std::string spokenState(QWidget* control) const;
    // What the dialog tells after its caption when it opens; nothing unless a dialog says so.
    virtual std::vector<std::string> introduction() const;
    // The control says its name and state whenever the focus reaches it.
    void speakOnFocus(QWidget* control);
    // Says the control's state at once, cutting off what was being said.
    void announce(QWidget* control);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

protected:
    Services m_services;

private:
    // The default button, or else the first control the Tab key reaches, takes the focus.
    void focusFirstControl();
};

}  // namespace ui
