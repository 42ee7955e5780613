#pragma once

#include "engines.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

namespace speech {

// The voice dialog: the voice of the enumerated-voice engine with its pitch, speed and volume.
// Every control says its name and value when it gets the focus, and every change says the new
// value, so that it can be used by ear alone.
class TForm4 : public QDialog, public VoiceAttributeBars {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

    // Fills the list from the engine's voices and selects the default one.
    void fillvoicelist();
    // Records the voice selected in the list as selectedmode.
    void voicelistClick();
    // Stores the chosen voice and the track bar positions in the settings file.
    void savevoice();
    // Activates the stored voice and its track bar positions. When the stored voice is no
    // longer installed, the user is told and the program ends.
    void loadvoice();

    void setrange(VoiceAttribute attribute, int minimum, int maximum, int position,
                  std::optional<int> tickfrequency) override;
    void enablebars() override;

    QListWidget* voicelist;
    QLabel* voicestatic;
    QSlider* pitchtb;
    QLabel* pitchstatic;
    QSlider* speedtb;
    QLabel* speedstatic;
    QSlider* volumetb;
    QLabel* volumestatic;
    QPushButton* vyberhlasbitbtn;
    QPushButton* closebitbtn;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void FormCreate();
    void FormActivate();
    void voicelistEnter();
    void trackbarEnter(QLabel* label, QSlider* trackbar);
    void buttonEnter(QPushButton* button);
    void trackbarChange(VoiceAttribute attribute, int position);
    // Stops the engine's audio when the user is working in the dialog, so that the new
    // announcement is not queued behind the old one.
    void stopaudioifactive();
    std::string selectedvoicename() const;
    QSlider* trackbarfor(VoiceAttribute attribute) const;

    bool m_announced = false;
};

}  // namespace speech
