#include "app/PrivateTempDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/Text.h"

namespace velmora {

std::string privateTempDirPath(const std::string& systemTemp, uid_t uid) {
  std::string base = systemTemp;
  while (base.size() > 1 && endsWith(base, "/")) base.pop_back();
  if (base == "/") base.clear();
  return base + "/velmora-" + std::to_string(uid);
}

Result<std::string> openPrivateTempDir(const std::string& systemTemp, uid_t uid) {
  const std::string path = privateTempDirPath(systemTemp, uid);
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return fail("cannot create the working directory " + path + ": " + std::strerror(errno));
  // Checked after mkdir either way: the folder may have been made by someone
  // else just before us.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0)
    return fail("cannot examine the working directory " + path + ": " + std::strerror(errno));
  if (S_ISLNK(st.st_mode)) return fail("refusing the working directory " + path + ": it is a link");
  if (!S_ISDIR(st.st_mode))
    return fail("refusing the working directory " + path + ": it is not a folder");
  if (st.st_uid != uid)
    return fail("refusing the working directory " + path + ": it belongs to another user");
  // Also repairs a folder made under a restrictive umask or opened up since.
  if ((st.st_mode & 07777) != 0700 && ::chmod(path.c_str(), 0700) != 0)
    return fail("cannot protect the working directory " + path + ": " + std::strerror(errno));
  return path + "/";
}

}  // namespace velmora
