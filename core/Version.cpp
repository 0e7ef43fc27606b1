/*
 * Gives the version number and builds the longer text from it.
 */
#include "core/Version.h"

namespace velmora {

std::string versionNumber() { return "0.3.92"; }

std::string versionText() { return "Velmora " + versionNumber(); }

}  // namespace velmora
