#pragma once

#include "ui/services.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace ui {

// The review of the screen: a read-only copy of the 24 lines in which the pupil moves the caret
// with the ordinary editing keys and hears the line, the character or the word at the caret; F2
// tells the line and column, and a click marks pressing against an edge a second time. Opening
// and closing are marked by two tones and a spoken word.
class ReviewWindow : public QDialog {
    Q_OBJECT

public:
    explicit ReviewWindow(const Services& services, QWidget* parent = nullptr);

    // Opens the review over a fresh copy of the screen and returns when it has been closed;
    // does nothing while the review gate of the machine memory holds 1.
    void openReview();

    QPlainTextEdit* screenCopy;
    QPushButton* closeButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onKeyPressed(int key);
    void onKeyReleased(int key, bool control);
    void edgeCheck(bool atEdge);
    void readWord();
    // The caret's line, with the caret, on the braille display.
    void showCaretLine();
    std::string lineAtCaret() const;

    Services m_services;
    // Set when a key left the caret at an edge of the text; kept between openings.
    bool m_atEdge = false;
};

}  // namespace ui
