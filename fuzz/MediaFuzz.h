#pragma once

// Fuzz bodies of what the outside programs print or the source media carry
// (see FuzzTargets.h).

#include <string>
#include <string_view>

namespace velmora::fuzz {

// The player's identify output; the first line is the source path the
// player echoes, the rest its output.
std::string identifyLog(std::string_view input);
// The DVD title-set listing (the listing program's output).
std::string titleSetListing(std::string_view input);
// The encoder's output: status lines, closing lines and warnings, cut at
// CR and LF as the encoder wrapper cuts them.
std::string encoderOutput(std::string_view input);
// A DVD title set's information file; what the listing program prints for
// it must read back through the listing reader.
std::string ifoTables(std::string_view input);

}  // namespace velmora::fuzz
