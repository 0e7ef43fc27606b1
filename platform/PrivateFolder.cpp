/*
 * Takes a folder into use in a fixed order: create it if missing, open it without following a
 * link, note its mode, close it to others through the descriptor, then walk everything below. The
 * mode must be noted before fchmod, which wipes out the sign that others had access. System errors
 * mostly end as Unusable and failed tests as Refused. checkPrivateFolder changes nothing and does
 * not look inside.
 */
#include "platform/PrivateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

// A trailing "/" would make lstat and open follow a link at that name, which defeats the link
// tests below. The size test keeps "/" itself intact.
std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

FolderAdoption unusable(const std::string& path, const std::string& why) {
  return {FolderAdoption::Outcome::Unusable, "the working directory " + path + " " + why};
}

FolderAdoption refused(const std::string& path, const std::string& why) {
  return {FolderAdoption::Outcome::Refused, "refusing the working directory " + path + ": " + why};
}

// Something below `folder` that another user put there or could change; ""
// when there is none. `wasOpen`: the folder was found open to others.
std::string plantedEntry(const std::string& folder, uid_t uid, bool wasOpen) {
  std::error_code error;
  fs::recursive_directory_iterator it(folder, error), end;
  if (error) return "it cannot be read";
  for (; it != end && !error; it.increment(error)) {
    struct stat st {};
    const std::string path = it->path().string();
    if (::lstat(path.c_str(), &st) != 0) continue;  // gone meanwhile: nothing to fear
    if (st.st_uid != uid) return path + " belongs to another user";
    // Links are left out because Linux reports mode 0777 for them, so each would look writable;
    // their owner was already compared above.
    if (wasOpen && !S_ISLNK(st.st_mode) && (st.st_mode & kOthersWrite) != 0)
      return path + " could be changed by other users";
  }
  // A failed increment also ends the loop, so error tells a finished walk from one that broke off.
  return error ? "it cannot be read" : "";
}

}  // namespace

FolderAdoption adoptPrivateFolder(const std::string& rawPath, uid_t uid) {
  const std::string path = withoutTrailingSlashes(rawPath);
  // EEXIST says only that the name is taken, perhaps by a file or a link; the open below sorts
  // that out.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return unusable(path, std::string("cannot be created: ") + std::strerror(errno));
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Saved because lstat may overwrite errno. The link test comes first since opening a link with
    // these flags can also give ENOTDIR.
    const int reason = errno;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      return refused(path, "it is a link");
    if (reason == ENOTDIR) return refused(path, "it is not a folder");
    return unusable(path, std::string("cannot be opened: ") + std::strerror(reason));
  }
  struct stat st {};
  const bool examined = ::fstat(fd, &st) == 0;
  const bool owned = examined && st.st_uid == uid;
  // Any group or other bit counts, even 0711. The mask below only takes bits away: 0755 becomes
  // 0700, 0550 becomes 0500.
  const bool wasOpen = examined && (st.st_mode & 077) != 0;
  // Closed first, then searched: nobody can add an entry after this.
  const bool closed = owned && (!wasOpen || ::fchmod(fd, st.st_mode & 0700) == 0);
  const int closeError = errno;
  ::close(fd);
  if (!examined) return unusable(path, "cannot be examined");
  if (!owned) return refused(path, "it belongs to another user");
  if (!closed)
    return unusable(path, std::string("cannot be protected: ") + std::strerror(closeError));
  if (const std::string planted = plantedEntry(path, uid, wasOpen); !planted.empty())
    return refused(path, planted);
  return {};
}

Status checkPrivateFolder(const std::string& rawPath, uid_t uid) {
  const std::string path = withoutTrailingSlashes(rawPath);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0)
    return fail("the working directory " + path + " cannot be examined");
  if (!S_ISDIR(st.st_mode)) return fail("the working directory " + path + " is not a folder");
  if (st.st_uid != uid) return fail("the working directory " + path + " belongs to another user");
  // Only write permission matters here: 0755 passes, 0775 fails.
  if ((st.st_mode & kOthersWrite) != 0)
    return fail("the working directory " + path + " is open to other users");
  return Status::success();
}

Result<std::string> makeFreshPrivateFolder(const std::string& parent, const std::string& prefix) {
  std::string pattern = withoutTrailingSlashes(parent) + "/" + prefix + "XXXXXX";
  if (!::mkdtemp(pattern.data()))
    return fail("cannot make a private folder in " + parent + ": " + std::strerror(errno));
  return pattern;
}

}  // namespace velmora
