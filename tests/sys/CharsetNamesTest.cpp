#include "platform/CharsetNames.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(CharsetNamesTest, TheEncodersCharacterSetsAndOthers) {
  // Every name the window's code page list offers that the encoder reads,
  // a detector's spelling, and names the encoder would take for raw bytes.
  const std::pair<const char*, bool> cases[] = {
      {"cp1251", true},      {"latin1", true},      {"iso8859-2", true}, {"utf8", true},
      {"unicode", true},     {"iso8859-8-i", true}, {"cp1255-i", true},  {"WINDOWS-1251", true},
      {"ISO-8859-15", true}, {"klingon", false},    {"cp99999", false},  {"", false},
      {"iso8859-12", false}, {"utf8-i", false},
  };
  for (const auto& [name, known] : cases) EXPECT_EQ(encoderKnowsCharset(name), known) << name;
}

}  // namespace
}  // namespace velmora
