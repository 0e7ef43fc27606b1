#pragma once

// Fuzz bodies of the task line and the task list (see FuzzTargets.h).

#include <string>
#include <string_view>

namespace velmora::fuzz {

// One task line: read, written back, anchored, turned into options and
// scripts for two devices in both script dialects.
std::string taskLine(std::string_view input);
// A task list file's text: split, saved, checked, anchored, shared out.
std::string taskList(std::string_view input);

}  // namespace velmora::fuzz
