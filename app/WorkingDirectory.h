#pragma once

// The working directory `TempRep`: every file the application writes or runs
// lives there (scripts, logs, the links to the encoder, player and helpers,
// pictures, language files). This class chooses it, resolves the subtitle
// font that goes with it, writes the working files into it at start, checks
// that the writing worked, and removes the files at close.
//
// `TempRep` always ends with "/" once resolved, and callers append file names
// directly. It is also kept in the store (value `TempRep` of the settings
// key) because the step runner, another process, reads it there.
//
// The default is the user's private folder below the system temporary
// directory (see PrivateTempDir.h), never the shared temporary directory
// itself: programs are run from the working directory.

#include <string>

#include "app/FolderChooser.h"
#include "app/WorkingDirectoryConfig.h"
#include "core/Result.h"
#include "platform/KeyValueStore.h"

namespace velmora {

// Which working files a start writes: the window program writes them all;
// the command line only what a run uses (language files, the program links,
// the subtitle font), which keeps its start short. A window started while
// another process's run holds the run lock writes the windows' own files
// (pictures, help sources, change log), which no run uses, and the others
// only where they are missing: a file the run uses is never replaced.
enum class WorkingFiles { All, Engine, Window };

class WorkingDirectory {
 public:
  WorkingDirectory(KeyValueStore& store, WorkingDirectoryConfig config);

  // Resolves `TempRep`: the stored value when it names a folder of the
  // user's choosing, else the private temporary folder, which is then stored.
  // Replaced values: none or empty, "C:\TEMP" in any letter case, the shared
  // temporary directory (/tmp, $TMPDIR), the private folder itself (either
  // under any of its names: "/./", "..", links among the parents), and a
  // relative path. A stored value without a final "/" gets one here only;
  // the stored text is kept. In memory the folder is its real path.
  //
  // Whatever the folder, it is made when missing (one level, mode 0700) and
  // adopted only when it passes the checks of platform/PrivateFolder.h, at
  // every start: the temporary directory may have been wiped and the name
  // taken by someone else, or the stored value may name a folder another
  // user made, or one shared with others. A folder's mode is never changed. A refused chosen folder
  // gives way to the private folder, a refused private folder to a fresh one of its own
  // ("<tmp>/velmora-<uid>-XXXXXX"), which is stored; notice() says so. A
  // chosen folder that cannot be made is kept but left unprepared, so the
  // start-up's check asks for another. Fails (and tempRep() becomes "") only
  // when no folder at all can be had.
  Result<std::string> TmpRep();

  // Resolves the subtitle font and its size. A non-empty stored `FontFile` is
  // used as it is (even if the file has gone); otherwise the fall-back search
  // (FontSearch.h) runs and its result, even "", is stored. `SubSize` is
  // "auto" unless the store holds one. Call after TmpRep(): the search looks
  // for Vera.ttf in the working directory first.
  std::string FntFile();

  // Writes every working file (workingFiles()) into `dir`, or only those a
  // run uses, or only the windows' own (`which`); a file that cannot be
  // written is skipped silently. Then makes
  // `TempRep` the current directory, as the rest of the application expects
  // relative names to resolve there.
  void extraireFichiers(const std::string& dir, WorkingFiles which = WorkingFiles::All);

  // Deletes the clean-up list (CleanupList.h) from `TempRep`, names matched
  // without regard to case, and the player's "mplayer/config" folder when it
  // is a real folder. Every failure is ignored. With `jobRunning` (the close
  // leaves a running job alone) the files that job still uses are kept
  // (runFileNames()); the next start replaces them.
  void effacerFichiers(bool jobRunning = false);

  // Deletes every file of `TempRep` named 00000*.jpg (any letter case).
  void NettoyerJPG();

  // The start-up preparation: TmpRep(), then prepareResolvedFolder().
  void prepareAtStart();
  // What follows the resolution: FntFile(), removal of a stale
  // velmoraEtat.txt and VidIzo link, and extraireFichiers(). Writes nothing
  // when no folder was adopted; checkExtraction() then asks for a folder.
  // It replaces the links a running job uses: a process calls it only while
  // it holds the run lock of tempRep() (platform/RunLock.h), so it resolves
  // with TmpRep(), takes the lock, then calls this. With WorkingFiles::Window
  // it touches nothing a run uses, and needs no lock.
  void prepareResolvedFolder(WorkingFiles which = WorkingFiles::All);

  // True when PDA_gauche.bmp (any letter case) is in the adopted `TempRep`,
  // i.e. the working files were written. Otherwise asks `chooser` for a
  // folder: the working directory becomes "<picked>/Temp/", is stored, made
  // and checked as TmpRep() does (falling back the same way when refused),
  // made current and filled again, and the result is true without a second
  // check. False when the user cancels (or no folder at all can be had): the
  // application must close.
  bool checkExtraction(FolderChooser& chooser);

  // The hidden "write the source package" command: writes the language
  // files, pictures, font, help sources, change log and read-me files, with a
  // list of them (ZipRes.rc) at the start and the end, into
  // "<home>/Sources_Velmora" (created, one level). Returns that folder; the
  // caller shows Lang_ExtractSources. Write failures are skipped.
  Result<std::string> writeSourcePackage();

  const std::string& tempRep() const { return tempRep_; }
  const std::string& fontFile() const { return fontFile_; }
  const std::string& subSize() const { return subSize_; }
  // Why no working directory could be had at the last TmpRep(); "" if one was.
  const std::string& problem() const { return problem_; }
  // Which folder was refused, why, and what is used instead; "" when the
  // last TmpRep() or checkExtraction() refused nothing. For the user.
  const std::string& notice() const { return notice_; }
  // The folder passed the checks and may be written into.
  bool adopted() const { return adopted_; }

 private:
  bool needsDefault(const std::string& stored) const;
  // Takes `path` unless it is refused (false, notice() set).
  bool useChosenFolder(const std::string& path);
  // The private folder, or a fresh one when it is refused; stored.
  Result<std::string> useDefaultFolder();

  KeyValueStore& store_;
  WorkingDirectoryConfig config_;
  std::string tempRep_;
  std::string fontFile_;
  std::string subSize_ = "auto";
  std::string problem_;
  std::string notice_;
  bool adopted_ = false;
};

}  // namespace velmora
