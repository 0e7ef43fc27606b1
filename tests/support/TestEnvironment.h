#pragma once

#include <string>

namespace velmora::test {

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_RUNTIME_DIR
// and TMPDIR at fresh folders under one private temporary root for this
// process. Called once by the test main before any test runs.
void isolateUserDirectories();

// The private root made by isolateUserDirectories().
const std::string& isolatedRoot();

// A new empty folder under the isolated root (unique per call).
std::string makeTempDir(const std::string& hint = "t");

// Folder of the built programs (build/bin).
std::string binDir();

// A folder under build/test-output for what a test keeps for a reader to
// look at (contact sheets, screenshots); created if missing, kept after the
// run, unlike the isolated folders.
std::string outputDir(const std::string& name);

// Whole file as bytes ("" when unreadable) and writing one.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

}  // namespace velmora::test
