// The fuzz targets' seeds and the inputs the fuzzers once broke the program
// with, replayed in the ordinary test run: every one must be handled soundly
// (the sanitizer build catches what only shows as undefined behaviour).

#include "fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class FuzzCasesTest : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzCasesTest, SeedsAndFoundCasesAreHandledSoundly) {
  const fuzz::Target& target = GetParam();
  int replayed = 0;
  for (const char* kind : {"seeds", "cases"}) {
    const fs::path folder = fs::path(VELMORA_SOURCE_DIR) / "fuzz" / kind / target.name;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder, missing)) {
      if (!entry.is_regular_file()) continue;
      EXPECT_EQ(target.body(test::readFile(entry.path().string())), "") << entry.path();
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "every target has at least one seed";
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCasesTest, ::testing::ValuesIn(fuzz::targets()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace velmora
