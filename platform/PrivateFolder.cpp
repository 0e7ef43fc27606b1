/*
 * Decides whether a folder may serve as a private working directory, and makes new ones.
 * adoptPrivateFolder resolves the path with realFolderPath and passes the result to examine, where
 * the first check that fails settles the outcome; the walk through the contents comes last.
 * Unusable stands for a system call that failed, Refused for a folder that was found unfit.
 * checkPrivateFolder looks only at type, owner and mode, and creates nothing.
 */
#include "platform/PrivateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Bits 0022: mode 0755 passes, 0775 does not.
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

// The last character is kept, so "/" and "///" both give "/", and only an empty input gives an
// empty result.
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

FolderAdoption unusable(const std::string& path, const std::string& why) {
  return {FolderAdoption::Outcome::Unusable, "the working directory " + path + " " + why, ""};
}

FolderAdoption refused(const std::string& path, const std::string& why) {
  return {FolderAdoption::Outcome::Refused, "refusing the working directory " + path + ": " + why,
          ""};
}

// Something below `folder` that another user put there or could change; ""
// when there is none. `othersMayEnter`: the folder has group or other
// permission bits, so its entries' own modes count.
std::string plantedEntry(const std::string& folder, uid_t uid, bool othersMayEnter) {
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error), end;
  if (error) return "it cannot be read";
  // The iterator does not follow links to folders, so the walk stays below `folder`; a link is
  // judged as an entry by its own owner.
  for (; it != end && !error; it.increment(error)) {
    struct stat st {};
    const std::string path = it->path().string();
    if (::lstat(path.c_str(), &st) != 0) continue;  // gone meanwhile: nothing to fear
    if (st.st_uid != uid) return path + " belongs to another user";
    // A link's mode bits are always 0777 on Linux and say nothing about who can change it, so
    // links are left out.
    if (othersMayEnter && !S_ISLNK(st.st_mode) && (st.st_mode & kOthersWrite) != 0)
      return path + " could be changed by other users";
  }
  // A failed step ends the loop early, with entries still unseen, so it is reported as a problem
  // and the folder is refused.
  return error ? "it cannot be read" : "";
}

std::string modeText(mode_t mode) {
  char text[8];
  // The mask drops the file type and keeps the special bits: a shared temporary folder shows as
  // 1777.
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// The checks of the header on the real path `path`; the folder is made
// (mode 0700) when missing, and its mode is never changed.
FolderAdoption examine(const std::string& path, uid_t uid) {
  // Comes before mkdir, so a system folder is turned down without being touched.
  if (isSystemFolder(path)) return refused(path, "it is a system folder");
  // Creating first and accepting EEXIST leaves no gap between looking for the folder and making
  // it. What already exists under the name is judged by the steps below.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return unusable(path, std::string("cannot be created: ") + std::strerror(errno));
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, because the lstat below may overwrite errno.
    const int reason = errno;
    struct stat st {};
    // With these flags a link may fail with the same error as an ordinary file, so lstat is needed
    // to name the right reason.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return refused(path, "it is a link");
    if (reason == ENOTDIR) return refused(path, "it is not a folder");
    return unusable(path, std::string("cannot be opened: ") + std::strerror(reason));
  }
  struct stat st {};
  // Asks the open descriptor, so owner and mode belong to the very folder that was opened, even if
  // the name has since been given to something else.
  const bool examined = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!examined) return unusable(path, "cannot be examined");
  if (st.st_uid != uid) return refused(path, "it belongs to another user");
  if ((st.st_mode & kOthersWrite) != 0)
    return refused(path, "other users can write to it (mode " + modeText(st.st_mode) + ")");
  // True for 0755 or 0710, false for 0700, where nobody else gets as far as the entries.
  const bool othersMayEnter = (st.st_mode & 077) != 0;
  if (const std::string planted = plantedEntry(path, uid, othersMayEnter); !planted.empty())
    return refused(path, planted);
  return {};
}

}  // namespace

Result<std::string> realFolderPath(const std::string& rawPath) {
  const std::string path = withoutTrailingSlashes(rawPath);
  if (path.empty()) return fail("an empty folder name");
  if (path == "/") return path;
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // "." and ".." name no entry of their own: the folder they lead to is the
  // one meant.
  const bool wholePath = name == "." || name == "..";
  // Picks what realpath is to resolve: "run" gives ".", "/run" gives "/", "a/run" gives "a", while
  // "a/.." is resolved whole. Leaving out the last part allows it to be missing, or to be a link
  // that examine can still see.
  const std::string resolved = wholePath                    ? path
                               : slash == std::string::npos ? std::string(".")
                               : slash == 0                 ? std::string("/")
                                                            : path.substr(0, slash);
  char buffer[PATH_MAX];
  if (!::realpath(resolved.c_str(), buffer))
    return fail(resolved + " cannot be resolved: " + std::strerror(errno));
  const std::string real = buffer;
  if (wholePath) return real;
  // The root becomes an empty string here, so the result is "/run" and not "//run".
  return (real == "/" ? "" : real) + "/" + name;
}

bool isSystemFolder(const std::string& realPath) {
  if (realPath == "/") return true;
  // "/tmp", "/var", "/home", "/root" ...: every folder at the top of the root.
  if (realPath.size() > 1 && realPath[0] == '/' && realPath.find('/', 1) == std::string::npos)
    return true;
  // Compared as whole strings: "/var/tmp" matches, "/var/tmp/work" does not, and a trailing slash
  // would prevent a match.
  for (const char* shared : {"/var/tmp", "/usr/tmp", "/dev/shm", "/run/shm", "/run/lock"})
    if (realPath == shared) return true;
  return false;
}

FolderAdoption adoptPrivateFolder(const std::string& rawPath, uid_t uid) {
  const Result<std::string> real = realFolderPath(rawPath);
  if (!real) return unusable(withoutTrailingSlashes(rawPath), "cannot be used: " + real.error());
  FolderAdoption adoption = examine(*real, uid);
  // Filled in after a refusal too, so the caller can see which real path was examined.
  adoption.path = *real;
  return adoption;
}

Status checkPrivateFolder(const std::string& rawPath, uid_t uid) {
  const std::string path = withoutTrailingSlashes(rawPath);
  struct stat st {};
  // lstat does not follow a link at the folder's name, so a link fails the folder test below.
  if (::lstat(path.c_str(), &st) != 0)
    return fail("the working directory " + path + " cannot be examined");
  if (!S_ISDIR(st.st_mode)) return fail("the working directory " + path + " is not a folder");
  if (st.st_uid != uid) return fail("the working directory " + path + " belongs to another user");
  if ((st.st_mode & kOthersWrite) != 0)
    return fail("the working directory " + path + " is open to other users");
  return Status::success();
}

Result<std::string> makeFreshPrivateFolder(const std::string& parent, const std::string& prefix) {
  std::string pattern = withoutTrailingSlashes(parent) + "/" + prefix + "XXXXXX";
  // mkdtemp replaces the six X's inside `pattern` itself, which therefore holds the new folder's
  // name on return.
  if (!::mkdtemp(pattern.data()))
    return fail("cannot make a private folder in " + parent + ": " + std::strerror(errno));
  return pattern;
}

}  // namespace velmora
