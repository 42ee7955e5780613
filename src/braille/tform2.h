#pragma once

#include "runtime/dataentry.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace braille {

// The data-entry dialog: one line for the answer, confirmed with Enter, and a button that ends
// the whole program. Every move of the focus is spoken, except the automatic one into the edit
// field when the dialog opens.
class TForm2 : public QDialog, public runtime::DataEntry {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    std::optional<std::string> askline() override;

    QLineEdit* inputedit;
    QPushButton* Enterbitbtn;
    QPushButton* exitprogrambtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private slots:
    void exitprogrambtnClick();

private:
    void FormCreate();
    void inputeditEnter();
    void buttonEnter(QPushButton* button);

    bool m_focusspeech = false;
};

}  // namespace braille
