#include "media/CaseBlindFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/Sarouk.h"
#include "core/Text.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

bool isNonFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The folder part as written ("." for a bare name) and the name.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string findFileIgnoringCase(const std::string& path) {
  if (path.empty()) return "";
  if (isNonFolder(path)) return path;
  const std::string name = Sar_NomFichier(path);
  if (name.empty()) return "";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folderOf(path), error)) {
    const std::string candidate = entry.path().filename().string();
    if (equalsIgnoreCase(candidate, name) && isNonFolder(entry.path().string()))
      return path.substr(0, path.size() - name.size()) + candidate;
  }
  return "";
}

bool fileExistsIgnoringCase(const std::string& path) { return !findFileIgnoringCase(path).empty(); }

Status moveWithoutReplacing(const std::string& from, const std::string& to) {
  auto refused = [&](const std::string& why) {
    return fail("\"" + from + "\" could not be renamed to \"" + to + "\": " + why);
  };
  // A name differing only in case is the same file for the user's tools.
  if (fileExistsIgnoringCase(to)) return refused("that file already exists");
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return Status::success();
  // File systems without the no-replace flag (FAT, network shares): the
  // check above is all the protection there is.
  if (errno == EINVAL || errno == ENOSYS) {
    if (::rename(from.c_str(), to.c_str()) == 0) return Status::success();
  }
  if (errno != EXDEV) return refused(std::strerror(errno));
  // Another file system: copy (refusing an existing target), then remove.
  std::error_code error;
  if (!fs::copy_file(from, to, fs::copy_options::none, error)) return refused(error.message());
  if (!fs::remove(from, error)) return refused(error.message());
  return Status::success();
}

void removeIgnoringCase(const std::string& folder, const std::string& name) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (equalsIgnoreCase(entry.path().filename().string(), name) &&
        !fs::is_directory(entry.symlink_status(error)))
      fs::remove(entry.path(), error);
}

}  // namespace velmora
