#include "platform/FileIdentity.h"

#include <sys/stat.h>

#include <filesystem>

namespace velmora {

std::string fileIdentityKey(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0)
    return "file:" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
  // weakly_canonical resolves the part that exists (links included) and
  // normalises the rest.
  std::error_code error;
  const std::filesystem::path normal = std::filesystem::weakly_canonical(path, error);
  return "path:" + (error ? std::filesystem::path(path).lexically_normal() : normal).string();
}

}  // namespace velmora
