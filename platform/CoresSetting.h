#pragma once

// How many cores a run's encodes may use: the cores this process may run on
// (its affinity, as `taskset` or a container sets it), at most the cores
// setting. The setting is the store's "Cores" (the advanced options of the
// window; 0 or absent: all), and a run of the command line passes its
// "--cores N" to the run's processes as VELMORA_CORES, which wins over the
// saved setting without changing it.

#include "platform/KeyValueStore.h"

namespace velmora {

inline constexpr const char* kCoresSetting = "Cores";
inline constexpr const char* kCoresVariable = "VELMORA_CORES";

// The cores this process may run on.
int usableCores();

// `usable` limited by VELMORA_CORES, else by the store's setting.
int coresForRun(int usable, KeyValueStore& store);

}  // namespace velmora
