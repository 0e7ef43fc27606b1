#pragma once

// The parsers of outside input, each wrapped as one fuzz target: what a user,
// a file or another program hands us (task lines and lists, settings files,
// language files, the player's identification, the DVD listing, the
// encoder's output, DVD information files, AVI files, subtitle files, the
// cached descriptions of sources, frame stamps, files that may be all
// zeros, task lists opened through links) goes through the same code the
// program runs, and the properties that must hold for any input are checked.
//
// A body returns "" when the input was handled soundly (refused with an
// error value, or read), and a description of the broken property otherwise.
// A crash, a read out of bounds or undefined behaviour is caught by the
// sanitizers of the build that runs it.
//
// Two runners use the same bodies: the libFuzzer programs (fuzz_main.cpp,
// built with -DVELMORA_FUZZ=ON by clang) and the ordinary test that replays
// the seeds and the cases the fuzzers found (fuzz/seeds, fuzz/cases).

#include <string>
#include <string_view>
#include <vector>

namespace velmora::fuzz {

using Body = std::string (*)(std::string_view input);

struct Target {
  const char* name;  // also the folder of its seeds and cases
  Body body;
};

const std::vector<Target>& targets();
// nullptr when there is no target of that name.
const Target* findTarget(std::string_view name);

}  // namespace velmora::fuzz
