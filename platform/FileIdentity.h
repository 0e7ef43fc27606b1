#pragma once

// Which file a path names, for telling whether two paths are one file.

#include <string>

namespace velmora {

// A key equal for two paths exactly when they name the same file: for a file
// that exists, its device and inode ("file:DEV:INO"; links are followed, so
// a hard link, a symbolic link and another spelling of the path all give
// the same key); otherwise the path with its nearest existing folder
// resolved to its real path and "." and ".." taken out ("path:/a/b.avi").
std::string fileIdentityKey(const std::string& path);

}  // namespace velmora
