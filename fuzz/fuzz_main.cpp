// One libFuzzer program per target: VELMORA_FUZZ_TARGET names it. A broken
// property aborts, so that libFuzzer keeps the input as a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const velmora::fuzz::Target* target = velmora::fuzz::findTarget(VELMORA_FUZZ_TARGET);
  if (!target) {
    std::fprintf(stderr, "no fuzz target named %s\n", VELMORA_FUZZ_TARGET);
    std::abort();
  }
  const std::string problem =
      target->body(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", target->name, problem.c_str());
    std::abort();
  }
  return 0;
}
