/*
 * Finds the file a finished preview has produced and plays it. endPreviewAndPlay() first ends the
 * preview in the queue runner, and the sample it gets back supplies the names to search for. The
 * search asks an exists callback, so it can run without a disk.
 */
#include "preview/PreviewEnd.h"

#include <sys/stat.h>

#include "core/ScriptBuilder.h"
#include "core/SourceNames.h"
#include "core/Text.h"
#include "preview/PlayCommand.h"

namespace velmora {
namespace {

bool fileExists(const std::string& path) {
  // Just a regular file counts: a folder of that name, or a path stat() cannot reach, is taken as
  // absent.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::vector<std::string> previewCandidates(const std::string& destination,
                                           const std::string& shortDevice) {
  // For the short name "X", "clip.avi" becomes "clip_X.avi". Removing the suffix first keeps a
  // name that already has it from becoming "clip_X_X.avi".
  const std::string suffix = "_" + shortDevice;
  const std::string withDevice =
      replaceNameEnding(removeFromFileName(destination, suffix), ".avi", suffix + ".avi");
  return {destination, withDevice, containerCopyPath(destination)};
}

std::optional<std::string> choosePreviewFile(
    const std::string& destination, const std::string& shortDevice,
    const std::function<bool(const std::string&)>& exists) {
  for (const auto& candidate : previewCandidates(destination, shortDevice))
    if (exists(candidate)) return candidate;
  return std::nullopt;
}

std::optional<std::string> playPreviewResult(
    PlayerLauncher& launcher, const std::string& workDir, const std::string& orientation,
    const std::string& destination, const std::string& shortDevice,
    const std::function<bool(const std::string&)>& exists) {
  auto file = choosePreviewFile(destination, shortDevice, exists);
  if (file) playEncodedFile(launcher, workDir, orientation, *file);
  return file;
}

std::optional<std::string> endPreviewAndPlay(QueueRunner& runner, PlayerLauncher& launcher) {
  const std::optional<PreviewSample> sample = runner.endPreview();
  if (!sample) return std::nullopt;
  return playPreviewResult(launcher, sample->workDir, sample->orientation, sample->destination,
                           sample->shortDevice, fileExists);
}

}  // namespace velmora
