#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace ui {

// The sounds dialog: whether speech is allowed, whether the sound cues are on, and their volume,
// which a preview tone lets the pupil hear while the bar moves. Every control says its name and
// state when it gets the focus, so that it can be used by ear alone.
class SoundsDialog : public QDialog {
    Q_OBJECT

public:
    explicit SoundsDialog(QWidget* parent = nullptr);

    QCheckBox* voiceCheckBox;
    QCheckBox* soundsCheckBox;
    QSlider* volumeSlider;
    QLabel* volumeLabel;
    QPushButton* okButton;
    QPushButton* cancelButton;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void onSoundsToggled();
    void onVolumeChanged(int position);
    std::string spokenState(QWidget* control) const;
    void announce(QWidget* control);
};

}  // namespace ui
