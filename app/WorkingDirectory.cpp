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
#include "platform/PrivateFolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

const char* const kFolderDialogTitle = "Select a temporary directory for extracting files";

bool endsWithSeparator(const std::string& path) {
  return endsWith(path, "/") || endsWith(path, "\\");
}

// "/tmp//" becomes "/tmp", and "/" becomes "", which needsDefault() then treats as no folder at
// all.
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
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    std::error_code statusError;
    // symlink_status() looks at the entry itself, so a link to a folder is unlinked like a file
    // and its target stays.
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

// The names under which `path` is compared with another folder: as written
// with "." and ".." taken away, and its real path (links among its parents
// resolved) when it can be resolved.
std::set<std::string> folderNames(const std::string& path) {
  const std::string lexical = withoutTrailingSeparators(fs::path(path).lexically_normal().string());
  std::set<std::string> names{lexical};
  for (const std::string& name : {path, lexical})
    if (Result<std::string> real = realFolderPath(name)) names.insert(*real);
  return names;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Whether a start that writes `which` writes `file` into `folder`.
bool wanted(const WorkingFile& file, WorkingFiles which, const std::string& folder) {
  switch (which) {
    case WorkingFiles::All:
      return true;
    case WorkingFiles::Engine:
      return !file.windowsOnly();
    case WorkingFiles::Window:
      // Another process's run uses the rest: written only where missing.
      return file.windowsOnly() || !exists(folder + file.fileName);
  }
  return true;
}

}  // namespace

WorkingDirectory::WorkingDirectory(KeyValueStore& store, WorkingDirectoryConfig config)
    : store_(store), config_(std::move(config)) {}

bool WorkingDirectory::needsDefault(const std::string& stored) const {
  const std::string path = withoutTrailingSeparators(stored);
  if (path.empty() || equalsIgnoreCase(path, "c:\\temp")) return true;
  // A relative folder would follow whatever the current directory is.
  if (!startsWith(path, "/")) return true;
  // The shared temporary folder and the private folder, under any of their
  // names ("/tmp/./", "$TMPDIR/velmora-<uid>/..", a link among the parents).
  const std::set<std::string> names = folderNames(path);
  for (const std::string& shared : {std::string("/tmp"), config_.systemTempDir,
                                    privateTempDirPath(config_.systemTempDir, config_.uid)})
    for (const std::string& name : folderNames(shared))
      if (names.count(name) > 0) return true;
  return false;
}

Result<std::string> WorkingDirectory::TmpRep() {
  // Cleared first, so that the outcome of an earlier call does not show through in this one.
  problem_.clear();
  notice_.clear();
  adopted_ = false;
  store_.createKey(kVelmoraKey);
  const std::string path = store_.readString(kVelmoraKey, "TempRep").value_or("");
  if (needsDefault(path)) return useDefaultFolder();
  if (!useChosenFolder(path)) return useDefaultFolder();
  // Success does not mean that the folder may be written into: one that could not be made also
  // ends here, with adopted_ false.
  return tempRep_;
}

bool WorkingDirectory::useChosenFolder(const std::string& path) {
  const FolderAdoption adoption = adoptPrivateFolder(path, config_.uid);
  if (adoption.outcome == FolderAdoption::Outcome::Refused) {
    notice_ = adoption.problem;
    return false;
  }
  // A folder that cannot be made is kept but left empty: the start-up's
  // check then asks for another (checkExtraction).
  tempRep_ = withTrailingSlash(adoption.adopted() ? adoption.path : path);
  adopted_ = adoption.adopted();
  return true;
}

Result<std::string> WorkingDirectory::useDefaultFolder() {
  Result<std::string> dir = openPrivateTempDir(config_.systemTempDir, config_.uid);
  if (!dir) {
    // Appended, because useChosenFolder() may already have left its own refusal here.
    notice_ += (notice_.empty() ? "" : "; ") + dir.error();
    dir = openFreshTempDir(config_.systemTempDir, config_.uid);
  }
  if (!dir) {
    problem_ = dir.error();
    tempRep_.clear();
    return dir;
  }
  // With two refusals A and B the user reads "A; B; using <folder> instead". With none, the notice
  // stays empty.
  if (!notice_.empty()) notice_ += "; using " + *dir + " instead";
  store_.writeString(kVelmoraKey, "TempRep", *dir);
  tempRep_ = *dir;
  adopted_ = true;
  return tempRep_;
}

std::string WorkingDirectory::FntFile() {
  const std::string stored = store_.readString(kVelmoraKey, "FontFile").value_or("");
  if (!stored.empty()) {
    fontFile_ = stored;
  } else {
    // An empty result is stored but reads as unset above, so the next call searches again.
    fontFile_ = findSubtitleFont(tempRep_, config_.fontFolders);
    store_.writeString(kVelmoraKey, "FontFile", fontFile_);
  }
  subSize_ = "auto";
  if (store_.keyExists(kVelmoraKey))
    if (auto size = store_.readString(kVelmoraKey, "SubSize")) subSize_ = *size;
  return fontFile_;
}

void WorkingDirectory::extraireFichiers(const std::string& dir, WorkingFiles which) {
  if (dir.empty()) return;
  const std::string base = withTrailingSlash(dir);
  for (const WorkingFile& file : workingFiles())
    if (wanted(file, which, base)) (void)writeWorkingFile(file, base, config_.programDir);
  if (!tempRep_.empty()) enterFolder(tempRep_);
}

void WorkingDirectory::effacerFichiers(bool jobRunning) {
  if (tempRep_.empty()) return;
  // Only a real folder: the player link of the same name must not be
  // followed.
  struct stat st {};
  const std::string playerFolder = tempRep_ + "mplayer";
  // rmdir() removes only an empty folder, so any file besides "config" keeps it in place.
  if (::lstat(playerFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    ::unlink((playerFolder + "/config").c_str());
    ::rmdir(playerFolder.c_str());
  }
  std::set<std::string> names;
  for (const std::string& name : cleanupNames()) names.insert(toLowerAscii(name));
  // The names to keep are lowered like those in the set; otherwise a difference in case would
  // leave one in it and delete a file the job uses.
  if (jobRunning)
    for (const std::string& name : runFileNames()) names.erase(toLowerAscii(name));
  removeEntries(tempRep_,
                [&names](const std::string& name) { return names.count(toLowerAscii(name)) > 0; });
}

void WorkingDirectory::NettoyerJPG() {
  if (tempRep_.empty()) return;
  // "00000012.JPG" matches, "00001.jpg" does not.
  removeEntries(tempRep_, [](const std::string& name) {
    const std::string lower = toLowerAscii(name);
    return startsWith(lower, "00000") && endsWith(lower, ".jpg");
  });
}

void WorkingDirectory::prepareAtStart() {
  (void)TmpRep();
  // Called even when TmpRep() failed: adopted_ is then false and no working file is written.
  prepareResolvedFolder();
}

void WorkingDirectory::prepareResolvedFolder(WorkingFiles which) {
  FntFile();
  if (!adopted_) return;
  if (which != WorkingFiles::Window) {
    ::unlink((tempRep_ + "velmoraEtat.txt").c_str());
    ::unlink((tempRep_ + "VidIzo").c_str());
  }
  extraireFichiers(tempRep_, which);
}

bool WorkingDirectory::checkExtraction(FolderChooser& chooser) {
  // adopted_ is tested first, so a picture lying in a folder that was not adopted does not count.
  if (adopted_ && hasEntryIgnoreCase(tempRep_, "PDA_gauche.bmp")) return true;
  const std::optional<std::string> picked = chooser.chooseFolder(kFolderDialogTitle);
  if (!picked || picked->empty()) return false;
  // Picking "/data" or "/data/" gives "/data/Temp/" in both cases.
  const std::string dir = (endsWithSeparator(*picked) ? *picked : *picked + "/") + "Temp/";
  problem_.clear();
  notice_.clear();
  adopted_ = false;
  // Stored before the checks; if the folder is refused, useDefaultFolder() overwrites the value
  // with the one it opens.
  store_.writeString(kVelmoraKey, "TempRep", dir);
  // The picked folder passes the same checks as any other working directory.
  if (!useChosenFolder(dir) && !useDefaultFolder()) return false;
  enterFolder(tempRep_);
  if (adopted_) extraireFichiers(tempRep_);
  return true;
}

Result<std::string> WorkingDirectory::writeSourcePackage() {
  // The qualifier is needed: inside the class the plain name finds this member, which takes no
  // argument and hides the free function.
  return velmora::writeSourcePackage(config_.homeDir);
}

}  // namespace velmora
