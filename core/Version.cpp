#include "core/Version.h"

namespace velmora {

std::string versionText() { return "Velmora 0.1.0"; }

}  // namespace velmora
