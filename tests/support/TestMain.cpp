// Every test process gets its own per-user locations, so tests (and parallel
// ctest runs) never share the store, the working directory or the config.
// The private root is removed at the end unless VELMORA_KEEP_TEST_DIRS is set
// (to look at what a failing test left behind).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/TestEnvironment.h"

int main(int argc, char** argv) {
  velmora::test::isolateUserDirectories();
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (!std::getenv("VELMORA_KEEP_TEST_DIRS")) {
    std::error_code ignored;
    std::filesystem::remove_all(velmora::test::isolatedRoot(), ignored);
  }
  return result;
}
