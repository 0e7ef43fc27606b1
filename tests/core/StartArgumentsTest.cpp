#include "core/StartArguments.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Kind = StartArguments::Kind;

struct ArgumentCase {
  std::vector<std::string> arguments;
  Kind kind;
  std::string path;
};

TEST(StartArgumentsTest, OnlyTheFirstArgumentDecidesWhatTheStartIs) {
  const ArgumentCase cases[] = {
      {{}, Kind::None, ""},
      {{""}, Kind::None, ""},
      {{"/home/u/Presets.vlms"}, Kind::SettingsFile, "/home/u/Presets.vlms"},
      // A settings file saved over: the backup name still loads as settings.
      {{"/home/u/Presets.vl~"}, Kind::SettingsFile, "/home/u/Presets.vl~"},
      {{"/home/u/todo.vlm"}, Kind::TaskList, "/home/u/todo.vlm"},
      {{"/films/Clip.mpg"}, Kind::Source, "/films/Clip.mpg"},
      // The names are looked into, not at their ends.
      {{"/lists.vlm/Clip.avi"}, Kind::TaskList, "/lists.vlm/Clip.avi"},
      {{"-play", "/films/out.avi"}, Kind::Play, "/films/out.avi"},
      {{"-play"}, Kind::Play, ""},
      // Arguments after the first are dropped, "-play" only counts first.
      {{"/films/a.avi", "/home/u/Presets.vlms"}, Kind::Source, "/films/a.avi"},
      {{"/films/a.avi", "-play", "/films/b.avi"}, Kind::Source, "/films/a.avi"},
  };
  for (const ArgumentCase& c : cases) {
    const StartArguments start = classifyStartArguments(c.arguments);
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(start.kind, c.kind) << shown;
    EXPECT_EQ(start.path, c.path) << shown;
    EXPECT_EQ(start.first, c.arguments.empty() ? "" : c.arguments.front()) << shown;
  }
}

}  // namespace
}  // namespace velmora
