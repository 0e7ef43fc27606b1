/*
 * Reads a whole file into memory under a size limit, and replaces one through an atomic write that
 * follows links and carries the old mode over.
 */
#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/AtomicFile.h"

namespace velmora {
namespace {

Error fileError(const std::string& path, const std::string& cause) {
  return fail("Cannot read file \"" + path + "\": " + cause);
}

}  // namespace

Result<std::string> readTextFile(const std::string& path, long long maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fileError(path, std::strerror(errno));
  // The open descriptor is examined, not the path, so the file checked is the very one read below.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fileError(path, "not a regular file");
  }
  if (info.st_size > maxBytes) {
    ::close(fd);
    return fileError(path, "too large for a list or settings file");
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The cause is taken before close, which may change errno.
      const std::string cause = std::strerror(errno);
      ::close(fd);
      return fileError(path, cause);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    // The size seen by fstat can be outdated if the file grows meanwhile, so the limit is applied
    // again to what was really read. Exactly maxBytes is still accepted.
    if (static_cast<long long>(bytes.size()) > maxBytes) {
      ::close(fd);
      return fileError(path, "too large for a list or settings file");
    }
  }
  ::close(fd);
  return bytes;
}

Status replaceTextFile(const std::string& path, const std::string& bytes) {
  // Renaming over a link would replace the link itself; the user meant the
  // file it points to.
  std::string target = path;
  // This fails for a file that does not exist yet; the path is then used as given, with mode 0644.
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }
  mode_t mode = 0644;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode))
      return fail("Cannot write file \"" + path + "\": not a regular file");
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    mode = info.st_mode & 07777;
  }
  Status written = writeFileAtomically(target, bytes, mode);
  if (!written) return fail("Cannot write file \"" + path + "\": " + written.error());
  return Status::success();
}

}  // namespace velmora
