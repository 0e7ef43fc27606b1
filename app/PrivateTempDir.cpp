#include "app/PrivateTempDir.h"

#include "core/Text.h"
#include "platform/PrivateFolder.h"

namespace velmora {

std::string privateTempDirPath(const std::string& systemTemp, uid_t uid) {
  std::string base = systemTemp;
  while (base.size() > 1 && endsWith(base, "/")) base.pop_back();
  if (base == "/") base.clear();
  return base + "/velmora-" + std::to_string(uid);
}

Result<std::string> openPrivateTempDir(const std::string& systemTemp, uid_t uid) {
  const std::string path = privateTempDirPath(systemTemp, uid);
  // Checked even when just made: the folder may have been made by someone
  // else just before us.
  const FolderAdoption adoption = adoptPrivateFolder(path, uid);
  if (!adoption.adopted()) return fail(adoption.problem);
  return adoption.path + "/";
}

Result<std::string> openFreshTempDir(const std::string& systemTemp, uid_t uid) {
  Result<std::string> fresh =
      makeFreshPrivateFolder(systemTemp, "velmora-" + std::to_string(uid) + "-");
  if (!fresh) return fresh;
  return *fresh + "/";
}

}  // namespace velmora
