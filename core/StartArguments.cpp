/*
 * Decides from the first argument how the program starts, testing for "-play" before the file
 * patterns, which may match anywhere in the text.
 */
#include "core/StartArguments.h"

namespace velmora {
namespace {

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

StartArguments classifyStartArguments(const std::vector<std::string>& arguments) {
  StartArguments start;
  if (arguments.empty()) return start;
  start.first = arguments.front();
  start.path = start.first;
  if (start.first == "-play") {
    start.kind = StartArguments::Kind::Play;
    start.path = arguments.size() > 1 ? arguments[1] : "";
  } else if (contains(start.first, ".vlms") || contains(start.first, ".vl~")) {
    // Tested before ".vlm", because "Presets.vlms" contains that too.
    start.kind = StartArguments::Kind::SettingsFile;
  } else if (contains(start.first, ".vlm")) {
    start.kind = StartArguments::Kind::TaskList;
  } else if (!start.first.empty()) {
    // An empty first argument gets no branch and keeps Kind::None.
    start.kind = StartArguments::Kind::Source;
  }
  return start;
}

}  // namespace velmora
