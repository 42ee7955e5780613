#pragma once

#include <optional>
#include <string>

namespace runtime {

// The data-entry dialog as the program's INPUT sees it.
class DataEntry {
public:
    virtual ~DataEntry() = default;
    // Shows the dialog with an empty edit field and returns the typed line (Windows-1250) when
    // it is confirmed; none when the user closed it otherwise.
    virtual std::optional<std::string> askLine() = 0;
};

}  // namespace runtime
