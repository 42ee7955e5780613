#pragma once

#include "speech/engines.h"
#include "ui/services.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

namespace ui {

// The voice dialog: the voice of the enumerated-voice engine with its pitch, speed and volume.
// Every control says its name and value when it gets the focus, and every change says the new
// value, so that it can be used by ear alone.
class VoiceDialog : public QDialog, public speech::VoiceAttributeBars {
    Q_OBJECT

public:
    explicit VoiceDialog(const Services& services, QWidget* parent = nullptr);
    ~VoiceDialog() override;

    // Fills the list from the engine's voices and selects the default one.
    void fillVoiceList();
    // Records the voice selected in the list as selectedMode.
    void onVoiceListClicked();
    // Stores the chosen voice and the track bar positions in the settings file.
    void saveVoice();
    // Activates the stored voice and its track bar positions. When the stored voice is no
    // longer installed, the user is told, once, and the first voice of the shell's language
    // speaks instead.
    void loadVoice();

    void setBarRange(speech::VoiceAttribute attribute, int minimum, int maximum, int position,
                     std::optional<int> tickFrequency) override;
    void enableBars() override;

    QListWidget* voiceList;
    QLabel* voiceLabel;
    QSlider* pitchSlider;
    QLabel* pitchLabel;
    QSlider* speedSlider;
    QLabel* speedLabel;
    QSlider* volumeSlider;
    QLabel* volumeLabel;
    QPushButton* selectVoiceButton;
    QPushButton* closeButton;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    int rowOfTheShellsLanguage() const;
    void setUpWindow();
    void onActivated();
    void onVoiceListEntered();
    void onSliderEntered(QLabel* label, QSlider* slider);
    void onButtonEntered(QPushButton* button);
    void onSliderChanged(speech::VoiceAttribute attribute, int position);
    // Stops the engine's audio when the user is working in the dialog, so that the new
    // announcement is not queued behind the old one.
    void stopAudioIfActive();
    std::string selectedVoiceName() const;
    QSlider* sliderFor(speech::VoiceAttribute attribute) const;

    bool m_announced = false;
    bool m_toldStoredVoiceMissing = false;
    Services m_services;
};

}  // namespace ui
