#pragma once

#include <QDialog>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace shell {

// The environment dialog: the language of the shell.
class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    // The selected language's position in the list; -1 when none is selected.
    int itemindex() const;
    // Selects the item as a click would; an index past either end selects the nearest end
    // (below 0: nothing).
    void setitemindex(int index);

    QGroupBox* languagergroup;
    std::vector<QRadioButton*> languageitems;
    QPushButton* okbitbtn;
    QPushButton* cancelbitbtn;

private slots:
    void languagergroupClick();

private:
    void FormCreate();
    void setcaptions();

    QButtonGroup* m_languagebuttons;
};

}  // namespace shell
