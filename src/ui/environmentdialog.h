#pragma once

#include "ui/speakingdialog.h"

#include <vector>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace ui {

// The environment dialog: the language of the shell.
class EnvironmentDialog : public SpeakingDialog {
    Q_OBJECT

public:
    explicit EnvironmentDialog(const Services& services, QWidget* parent = nullptr);

    // The selected language's position in the list; -1 when none is selected.
    int itemIndex() const;
    // Selects the item as a click would; an index past either end selects the nearest end
    // (below 0: nothing).
    void setItemIndex(int index);

    QGroupBox* languageGroup;
    std::vector<QRadioButton*> languageButtons;
    QPushButton* okButton;
    QPushButton* cancelButton;

private slots:
    void onLanguageClicked();

private:
    void setUpWindow();
    void setCaptions();

    QButtonGroup* m_languageButtonGroup;
};

}  // namespace ui
