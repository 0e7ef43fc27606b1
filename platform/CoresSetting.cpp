/*
 * Caps the process's core count with the first positive limit found, the environment's before the
 * store's; without one the count stands.
 */
#include "platform/CoresSetting.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace velmora {
namespace {

int positiveNumber(const char* text) {
  int value = 0;
  if (!text) return 0;
  const char* end = text + std::strlen(text);
  // The whole text must parse: "4x", "-2", "" and an overflowing number all give 0, which
  // coresForRun takes as no limit.
  const auto [ptr, error] = std::from_chars(text, end, value);
  return error == std::errc() && ptr == end && value > 0 ? value : 0;
}

}  // namespace

int usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

int coresForRun(int usable, KeyValueStore& store) {
  usable = std::max(usable, 1);
  int limit = positiveNumber(std::getenv(kCoresVariable));
  if (limit == 0) limit = std::max(0, store.readInt(kVelmoraKey, kCoresSetting).value_or(0));
  // With 8 usable cores, a limit of 12 still gives 8.
  return limit > 0 ? std::min(usable, limit) : usable;
}

}  // namespace velmora
