/*
 * Prints the program's version and exits with 0, whatever arguments it is given.
 */
#include <cstdio>
#include <cstring>

#include "core/Version.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s\n", velmora::versionText().c_str());
    return 0;
  }
  std::printf("%s\n", velmora::versionText().c_str());
  return 0;
}
