#include "platform/FolderClaim.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/Text.h"

namespace velmora {
namespace {

constexpr size_t kUniqueLetters = 6;  // mkdtemp's "XXXXXX"

int tryLock(int fd) {
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  return locked;
}

bool isOurName(const std::string& name, const std::string& prefix) {
  if (!startsWith(name, prefix) || name.size() != prefix.size() + kUniqueLetters) return false;
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// A real folder of `uid` that nobody else can enter, as we make them.
bool isPrivateFolderOf(const std::string& path, uid_t uid) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
         (st.st_mode & 077) == 0;
}

// Removes `folder` when its claim can be taken (nobody holds it); true when
// it did.
bool removeIfAbandoned(const std::string& folder, uid_t uid) {
  const std::string claimPath = folder + "/" + FolderClaim::kFileName;
  const int fd = ::open(claimPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat held {};
  struct stat named {};
  bool removed = false;
  // Still the claim at that name once locked: another process's sweep may
  // have removed the folder meanwhile.
  if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == uid && tryLock(fd) == 0 &&
      ::lstat(claimPath.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
      named.st_dev == held.st_dev) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);  // links are removed, never followed
    removed = true;
  }
  ::close(fd);
  return removed;
}

}  // namespace

Result<FolderClaim> FolderClaim::claim(const std::string& folder) {
  const std::string pending = folder + "/" + kFileName + "-new";
  // Without O_CLOEXEC: the programs started from here hold the claim too.
  const int fd = ::open(pending.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (fd < 0) return fail("Cannot claim the folder " + folder + ": " + std::strerror(errno));
  if (tryLock(fd) != 0 || ::rename(pending.c_str(), (folder + "/" + kFileName).c_str()) != 0) {
    const int reason = errno;
    ::close(fd);
    ::unlink(pending.c_str());
    return fail("Cannot claim the folder " + folder + ": " + std::strerror(reason));
  }
  return FolderClaim(fd);
}

int FolderClaim::removeAbandoned(const std::string& parent, const std::string& prefix, uid_t uid) {
  DIR* dir = ::opendir(parent.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!isOurName(name, prefix)) continue;
    const std::string folder = parent + (endsWith(parent, "/") ? "" : "/") + name;
    if (isPrivateFolderOf(folder, uid) && removeIfAbandoned(folder, uid)) ++removed;
  }
  ::closedir(dir);
  return removed;
}

FolderClaim::FolderClaim(FolderClaim&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderClaim& FolderClaim::operator=(FolderClaim&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderClaim::~FolderClaim() { release(); }

void FolderClaim::release() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace velmora
