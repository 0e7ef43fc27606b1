#pragma once

#include <string>

namespace velmora {

// The version number ("0.3.92"), shown in the main window's caption.
std::string versionNumber();

// "Velmora <version number>", the text every program prints for --version.
std::string versionText();

}  // namespace velmora
