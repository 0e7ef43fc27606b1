#include "app/WorkingFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/EmbeddedFiles.h"
#include "platform/WriteAll.h"

namespace velmora {
namespace {

// Removes what stands at `target` so that a new file can be made there.
// False when something must stay: a read-only file or a folder.
bool clearTarget(const std::string& target) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) return false;
  if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) return false;
  return ::unlink(target.c_str()) == 0;
}

}  // namespace

bool decompresserFichier(const std::string& resourceName, const std::string& target) {
  const std::optional<std::string> bytes = embeddedData(resourceName);
  if (!bytes || !clearTarget(target)) return false;
  // O_EXCL: the name was just cleared; anything that appears there meanwhile
  // is not ours to overwrite.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = writeAll(fd, *bytes);
  const bool closed = ::close(fd) == 0;
  if (written && closed) return true;
  // A cut-off picture or font is worse than none.
  ::unlink(target.c_str());
  return false;
}

bool linkProgram(const std::string& program, const std::string& target) {
  return clearTarget(target) && ::symlink(program.c_str(), target.c_str()) == 0;
}

bool writeWorkingFile(const WorkingFile& file, const std::string& folder,
                      const std::string& programDir) {
  const std::string target = folder + file.fileName;
  switch (file.kind) {
    case WorkingFile::Kind::Data:
      return decompresserFichier(file.resource, target);
    case WorkingFile::Kind::InstalledProgram:
      return linkProgram(programDir + "/" + file.program, target);
    case WorkingFile::Kind::SystemProgram:
      return linkProgram(file.program, target);
  }
  return false;
}

}  // namespace velmora
