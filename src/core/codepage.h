#pragma once

#include <string>

// The run time keeps every text as Windows-1250 bytes so that one character is one screen
// column. These convert at the edges, where text meets the toolkit or a speech engine.
namespace core {

// Characters that Windows-1250 lacks become "?".
std::string utf8ToCp1250(const std::string& utf8);

// Bytes that Windows-1250 leaves undefined become U+FFFD.
std::string cp1250ToUtf8(const std::string& cp1250);

// Bytes from outside (a file's name, which Linux keeps as any bytes) as UTF-8 text to show:
// valid UTF-8 stays as it is, and each byte that is not is read as Windows-1250, the code page
// of the old Czech files such names come from.
std::string readableAsUtf8(const std::string& bytes);

}  // namespace core
