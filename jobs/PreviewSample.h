#pragma once

#include <string>

namespace velmora {

// What the end of a preview plays: the task's destination, looked up under
// the names the device profile may have given it, turned as the device is.
struct PreviewSample {
  std::string workDir;      // the working directory, holding the player link
  std::string orientation;  // "Normal", "Droite" or "Gauche"
  std::string destination;  // the preview task's output
  std::string shortDevice;  // the device's short name, part of the output names
};

}  // namespace velmora
