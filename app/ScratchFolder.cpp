/*
 * Builds and removes a process's own work folder. make() first clears folders left by ended
 * processes, then creates one, claims it and links the programs in. From then on the object owns
 * both path and claim, and an empty path marks an object with nothing left to remove.
 */
#include "app/ScratchFolder.h"

#include <filesystem>
#include <utility>

#include "app/EmbeddedFiles.h"
#include "app/PrivateTempDir.h"
#include "app/WorkingFileWriter.h"

namespace velmora {

const char* const ScratchFolder::kPrograms[3] = {"mencodersh", "mplayer", "vstrip"};

Result<ScratchFolder> ScratchFolder::make(const WorkingDirectoryConfig& config) {
  FolderClaim::removeAbandoned(config.systemTempDir, "velmora-" + std::to_string(config.uid) + "-",
                               config.uid);
  Result<std::string> folder = openFreshTempDir(config.systemTempDir, config.uid);
  if (!folder) return fail("Cannot make a scratch folder: " + folder.error());
  // The claim takes the path without its final "/", which openFreshTempDir() always adds.
  Result<FolderClaim> claim = FolderClaim::claim(folder->substr(0, folder->size() - 1));
  if (!claim) {
    std::error_code ignored;
    // No ScratchFolder owns the folder yet, so no destructor would remove it.
    std::filesystem::remove_all(*folder, ignored);
    return fail("Cannot make a scratch folder: " + claim.error());
  }
  // From here an early return destroys `scratch`, which deletes the folder and any links already
  // made.
  ScratchFolder scratch(*folder, std::move(claim).value());
  for (const WorkingFile& file : workingFiles())
    for (const char* program : kPrograms)
      if (file.fileName == program && !writeWorkingFile(file, scratch.path(), config.programDir))
        return fail("Cannot link " + file.fileName + " into the scratch folder " + *folder);
  return scratch;
}

ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept
    : path_(std::exchange(other.path_, std::string())), claim_(std::move(other.claim_)) {}

ScratchFolder& ScratchFolder::operator=(ScratchFolder&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::exchange(other.path_, std::string());
    claim_ = std::move(other.claim_);
  }
  return *this;
}

ScratchFolder::~ScratchFolder() { remove(); }

void ScratchFolder::remove() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);  // links are removed, never followed
  path_.clear();
  // Released last, so the folder stays claimed while its contents are being deleted.
  claim_.release();
}

}  // namespace velmora
