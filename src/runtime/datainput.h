#pragma once

#include <cstdint>
#include <string>

// The BASIC program's INPUT: lines of comma-separated numbers typed in the data-entry dialog.
namespace runtime {

class DataEntry;

// The part of the last typed data line not yet handed to the program.
extern std::string inputBuffer;

// The dialog inputnumber asks with. Not owned; set before the first run.
void setDataEntry(DataEntry* dialog);

// Stores the next typed value in target. Mode 0 starts a new line and prints no prompt; mode 1
// goes on with the values left in the line and prints the prompt whenever it asks; mode 2
// starts a new line and prints the prompt. A typed line that does not read as numbers is asked
// again after "Please retype"; a left-over value that does not read gives 0.
void inputnumber(double& target, std::uint8_t mode);

}  // namespace runtime
