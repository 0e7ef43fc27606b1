// Every test process gets its own per-user locations, so tests (and parallel
// ctest runs) never share the store, the working directory or the config.

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

int main(int argc, char** argv) {
  velmora::test::isolateUserDirectories();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
