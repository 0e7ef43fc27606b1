/*
 * Fills a uniquely named sibling of the target, then renames it over the target. Rename is atomic
 * only within one file system, which is why the temporary file shares the folder. Permission bits
 * and content are settled before the rename, and each later failure unlinks the temporary file.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/WriteAll.h"

namespace velmora {
namespace {

Error failure(const std::string& what, const std::string& path, int err) {
  return fail(what + " " + path + ": " + std::strerror(err));
}

std::string folderOf(const std::string& path) {
  // "a.txt" gives ".", "/a.txt" gives "/", and "/etc/a.txt" gives "/etc".
  const auto cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : path.substr(0, cut);
}

// The rename itself is durable only once the folder is flushed; a file
// system that cannot flush folders still has the rename, so errors are ignored.
void flushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Status writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                           bool durable) {
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return failure("Unable to create a temporary file for", path, errno);
  // mkostemp creates the file with mode 0600, so the wanted bits are set explicitly.
  const bool written =
      ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && (!durable || ::fsync(fd) == 0);
  // Saved before close, which may overwrite errno; close's own error is reported only when the
  // writing had succeeded.
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    const int err = written ? errno : writeError;
    ::unlink(temporary.c_str());
    return failure("Unable to write", path, err);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temporary.c_str());
    return failure("Unable to replace", path, err);
  }
  if (durable) flushFolder(folderOf(path));
  return Status::success();
}

}  // namespace velmora
