#include "app/WorkingDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "app/CleanupList.h"
#include "app/EmbeddedFiles.h"
#include "app/FontSearch.h"
#include "app/PrivateTempDir.h"
#include "app/SourcePackage.h"
#include "app/WorkingFileWriter.h"
#include "core/Text.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const char* const kFolderDialogTitle = "Select a temporary directory for extracting files";

bool endsWithSeparator(const std::string& path) {
  return endsWith(path, "/") || endsWith(path, "\\");
}

std::string withoutTrailingSeparators(std::string path) {
  while (endsWithSeparator(path)) path.pop_back();
  return path;
}

std::string withTrailingSlash(const std::string& path) {
  return endsWith(path, "/") ? path : path + "/";
}

// Makes `dir` the current directory. A failure changes nothing here: this
// class addresses every file by its full path.
void enterFolder(const std::string& dir) {
  [[maybe_unused]] const int result = ::chdir(dir.c_str());
}

// Entries of `folder` (not folders themselves) whose name satisfies `match`.
void removeEntries(const std::string& folder,
                   const std::function<bool(const std::string&)>& match) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    std::error_code statusError;
    if (match(name) && !fs::is_directory(entry.symlink_status(statusError)))
      ::unlink(entry.path().c_str());
  }
}

bool hasEntryIgnoreCase(const std::string& folder, const std::string& name) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
    if (equalsIgnoreCase(entry.path().filename().string(), name)) return true;
  return false;
}

}  // namespace

WorkingDirectory::WorkingDirectory(KeyValueStore& store, WorkingDirectoryConfig config)
    : store_(store), config_(std::move(config)) {}

bool WorkingDirectory::needsDefault(const std::string& stored) const {
  const std::string path = withoutTrailingSeparators(stored);
  if (path.empty() || equalsIgnoreCase(path, "c:\\temp")) return true;
  // A relative folder would follow whatever the current directory is.
  if (!startsWith(path, "/")) return true;
  return path == "/tmp" || path == withoutTrailingSeparators(config_.systemTempDir) ||
         path == privateTempDirPath(config_.systemTempDir, config_.uid);
}

Result<std::string> WorkingDirectory::TmpRep() {
  problem_.clear();
  store_.createKey(kVelmoraKey);
  std::string path = store_.readString(kVelmoraKey, "TempRep").value_or("");
  if (needsDefault(path)) {
    Result<std::string> dir = openPrivateTempDir(config_.systemTempDir, config_.uid);
    if (!dir) {
      problem_ = dir.error();
      tempRep_.clear();
      return dir;
    }
    path = *dir;
    store_.writeString(kVelmoraKey, "TempRep", path);
  }
  tempRep_ = withTrailingSlash(path);
  return tempRep_;
}

std::string WorkingDirectory::FntFile() {
  const std::string stored = store_.readString(kVelmoraKey, "FontFile").value_or("");
  if (!stored.empty()) {
    fontFile_ = stored;
  } else {
    fontFile_ = findSubtitleFont(tempRep_, config_.fontFolders);
    store_.writeString(kVelmoraKey, "FontFile", fontFile_);
  }
  subSize_ = "auto";
  if (store_.keyExists(kVelmoraKey))
    if (auto size = store_.readString(kVelmoraKey, "SubSize")) subSize_ = *size;
  return fontFile_;
}

void WorkingDirectory::extraireFichiers(const std::string& dir) {
  if (dir.empty()) return;
  const std::string base = withTrailingSlash(dir);
  for (const WorkingFile& file : workingFiles()) {
    const std::string target = base + file.fileName;
    switch (file.kind) {
      case WorkingFile::Kind::Data:
        decompresserFichier(file.resource, target);
        break;
      case WorkingFile::Kind::InstalledProgram:
        linkProgram(config_.programDir + "/" + file.program, target);
        break;
      case WorkingFile::Kind::SystemProgram:
        linkProgram(file.program, target);
        break;
    }
  }
  if (!tempRep_.empty()) enterFolder(tempRep_);
}

void WorkingDirectory::effacerFichiers(bool jobRunning) {
  if (tempRep_.empty()) return;
  // Only a real folder: the player link of the same name must not be
  // followed.
  struct stat st {};
  const std::string playerFolder = tempRep_ + "mplayer";
  if (::lstat(playerFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    ::unlink((playerFolder + "/config").c_str());
    ::rmdir(playerFolder.c_str());
  }
  std::set<std::string> names;
  for (const std::string& name : cleanupNames()) names.insert(toLowerAscii(name));
  if (jobRunning)
    for (const std::string& name : runFileNames()) names.erase(toLowerAscii(name));
  removeEntries(tempRep_,
                [&names](const std::string& name) { return names.count(toLowerAscii(name)) > 0; });
}

void WorkingDirectory::NettoyerJPG() {
  if (tempRep_.empty()) return;
  removeEntries(tempRep_, [](const std::string& name) {
    const std::string lower = toLowerAscii(name);
    return startsWith(lower, "00000") && endsWith(lower, ".jpg");
  });
}

void WorkingDirectory::prepareAtStart() {
  (void)TmpRep();
  FntFile();
  if (tempRep_.empty()) return;
  ::unlink((tempRep_ + "velmoraEtat.txt").c_str());
  ::unlink((tempRep_ + "VidIzo").c_str());
  ::mkdir(tempRep_.c_str(), 0700);
  extraireFichiers(tempRep_);
}

bool WorkingDirectory::checkExtraction(FolderChooser& chooser) {
  if (!tempRep_.empty() && hasEntryIgnoreCase(tempRep_, "PDA_gauche.bmp")) return true;
  const std::optional<std::string> picked = chooser.chooseFolder(kFolderDialogTitle);
  if (!picked || picked->empty()) return false;
  const std::string dir = (endsWithSeparator(*picked) ? *picked : *picked + "/") + "Temp/";
  store_.writeString(kVelmoraKey, "TempRep", dir);
  ::mkdir(dir.c_str(), 0700);
  enterFolder(dir);
  tempRep_ = dir;
  problem_.clear();
  extraireFichiers(dir);
  return true;
}

Result<std::string> WorkingDirectory::writeSourcePackage() {
  return velmora::writeSourcePackage(config_.homeDir);
}

}  // namespace velmora
