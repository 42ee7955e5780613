#pragma once

#include <QChar>

namespace ui {

// The characters that end a word when a word is read aloud: carriage return, blank and comma.
// A line break counts as the carriage return it stands for.
inline bool isWordSeparator(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(' ') ||
           c == QLatin1Char(',') || c == QChar::ParagraphSeparator;
}

}  // namespace ui
