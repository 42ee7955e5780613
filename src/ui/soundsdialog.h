#pragma once

#include "ui/speakingdialog.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace ui {

// The sounds dialog: whether speech is allowed, whether the sound cues are on, and their volume,
// which a preview tone lets the pupil hear while the bar moves. Every control says its name and
// state when it gets the focus, so that it can be used by ear alone.
class SoundsDialog : public SpeakingDialog {
    Q_OBJECT

public:
    explicit SoundsDialog(const Services& services, QWidget* parent = nullptr);

    QCheckBox* voiceCheckBox;
    QCheckBox* soundsCheckBox;
    QSlider* volumeSlider;
    QLabel* volumeLabel;
    QPushButton* okButton;
    QPushButton* cancelButton;

protected:
    std::string spokenState(QWidget* control) const override;

private:
    void onSoundsToggled();
    void onVolumeChanged(int position);
};

}  // namespace ui
