#pragma once

#include <string>

namespace velmora {

// "Velmora <major>.<minor>.<patch>", the text every program prints for --version.
std::string versionText();

}  // namespace velmora
