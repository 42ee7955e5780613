#pragma once

#include <string>

// The run time keeps every text as Windows-1250 bytes so that one character is one screen
// column. These convert at the edges, where text meets the toolkit or a speech engine.
namespace core {

// Characters that Windows-1250 lacks become "?".
std::string utf8ToCp1250(const std::string& utf8);

// Bytes that Windows-1250 leaves undefined become U+FFFD.
std::string cp1250ToUtf8(const std::string& cp1250);

}  // namespace core
