#include <cstdio>

#include "core/Version.h"

int main() {
  std::printf("%s\n", velmora::versionText().c_str());
  return 0;
}
