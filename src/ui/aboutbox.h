#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ui {

// The about box: the program's name and version, read out when it opens.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);

    // The version of this build.
    static QString version();

    QLabel* productName;
    QLabel* versionLine;
    QLabel* authorLine;
    QPushButton* okButton;

protected:
    bool event(QEvent* event) override;
    void done(int result) override;
};

}  // namespace ui
