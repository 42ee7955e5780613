#pragma once

#include "ui/speakingdialog.h"

class QLabel;
class QPushButton;

namespace ui {

// The about box: the program's name and version, read out when it opens.
class AboutBox : public SpeakingDialog {
    Q_OBJECT

public:
    explicit AboutBox(const Services& services, QWidget* parent = nullptr);

    // The version of this build.
    static QString version();

    QLabel* productName;
    QLabel* versionLine;
    QLabel* authorLine;
    QPushButton* okButton;

protected:
    std::vector<std::string> introduction() const override;
};

}  // namespace ui
