/*
 * Exercises how the working directory is chosen, filled, checked and cleaned up, using real
 * temporary folders, links and modes. The TempRep value in the store is resolved to a folder by
 * TmpRep, extraction fills that folder, checkExtraction asks for another one if the picture is not
 * there, and effacerFichiers empties it at the end. Tests that call these steps one by one call
 * TmpRep first to settle the folder, while prepareAtStart settles and fills it in one go.
 * Extraction also changes the current directory of the process, so paths here are absolute.
 */
#include "app/WorkingDirectory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/EmbeddedFiles.h"
#include "app/PrivateTempDir.h"
#include "core/Text.h"
#include "platform/MemoryStore.h"
#include "tests/support/FolderModes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// Gives the same answer each time it is asked, with nullopt standing for a cancelled choice. It
// records each title, so an empty list proves that the user was not asked.
class ScriptedChooser : public FolderChooser {
 public:
  explicit ScriptedChooser(std::optional<std::string> answer) : answer_(std::move(answer)) {}
  std::optional<std::string> chooseFolder(const std::string& title) override {
    titles.push_back(title);
    return answer_;
  }
  std::vector<std::string> titles;

 private:
  std::optional<std::string> answer_;
};

// Needed before calls that must see a link itself, since a trailing slash makes the system follow
// it. "/tmp/" becomes "/tmp", while a lone "/" is kept.
std::string withoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Returns the text stored in the link, whether or not the target exists; a missing path or one
// that is not a link gives an empty string.
std::string linkTarget(const std::string& path) {
  std::error_code error;
  return std::filesystem::read_symlink(path, error).string();
}

// Uses lstat so that a link counts as existing even when its target does not.
bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Gives the mode of the entry itself, not of a link's target. A missing path gives 0, because the
// structure starts zeroed and the call's result is not looked at.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  ::lstat(withoutSlash(path).c_str(), &st);
  return st.st_mode & 07777;
}

class WorkingDirectoryTest : public ::testing::Test {
 protected:
  WorkingDirectoryTest() : config_(test::workingDirectoryConfigIn(test::makeTempDir("systmp"))) {}

  // Worked out from config_ at each call, so it follows when a test swaps systemTempDir.
  std::string privateDir() const {
    return privateTempDirPath(config_.systemTempDir, config_.uid) + "/";
  }
  std::optional<std::string> stored(const std::string& name) {
    return store_.readString(kVelmoraKey, name);
  }
  // Each call stands for a new program start: the object is new, but the store keeps what earlier
  // ones saved.
  WorkingDirectory make() { return WorkingDirectory(store_, config_); }

  MemoryStore store_;
  WorkingDirectoryConfig config_;
};

TEST_F(WorkingDirectoryTest, SharedOrUnusableValuesBecomeThePrivateFolderAndAreStored) {
  // nullopt means that no value is stored at all. The last entry is the private folder itself,
  // which must come out unchanged.
  const std::optional<std::string> values[] = {
      std::nullopt, "",      "C:\\TEMP", "c:\\temp\\",          "C:\\Temp",
      "/tmp",       "/tmp/", "D:\\Work", config_.systemTempDir, privateDir()};
  for (const auto& value : values) {
    // Clears what the previous round stored; otherwise the nullopt case would find the private
    // folder already saved.
    store_.deleteKey(kVelmoraKey);
    if (value) store_.writeString(kVelmoraKey, "TempRep", *value);
    WorkingDirectory dir = make();
    const Result<std::string> resolved = dir.TmpRep();
    ASSERT_TRUE(resolved.ok()) << resolved.error();
    EXPECT_EQ(*resolved, privateDir()) << value.value_or("(none)");
    EXPECT_EQ(dir.tempRep(), privateDir());
    EXPECT_EQ(stored("TempRep"), privateDir()) << value.value_or("(none)");
  }
}

TEST_F(WorkingDirectoryTest, ChosenFolderGetsItsSlashInMemoryOnly) {
  const std::string work = test::makeTempDir("work");
  store_.writeString(kVelmoraKey, "TempRep", work);
  WorkingDirectory dir = make();
  EXPECT_EQ(dir.TmpRep().value(), work + "/");
  // A folder that is accepted is not written back, so the store keeps the user's spelling without
  // the slash.
  EXPECT_EQ(stored("TempRep"), work);
}

// What another user (nobody) may have left where the working directory goes,
// and where the working directory must end up instead.
TEST_F(WorkingDirectoryTest, FoldersOthersCouldControlAreRefusedForAPrivateOne) {
  // Giving files to another user needs root, so the cases that do so are skipped for an ordinary
  // user.
  const bool root = ::getuid() == 0;
  // The file that the planted links point to. Its text is checked after each case, so a write
  // through such a link shows up.
  const std::string victim = test::makeTempDir("victim") + "/precious.txt";
  // Chosen keeps the stored folder. Private falls back to the default private folder. Fresh is for
  // when that default is itself unusable, and a new folder with a longer name is made.
  enum class Ends { Chosen, Private, Fresh };
  struct Case {
    const char* name;
    bool needsRoot;
    bool chosen;  // the folder is a stored choice, else the default private folder
    std::function<void(const std::string& folder)> plant;
    Ends ends;
  };
  // lchown changes the owner of a link itself, not of the file it points to. A failed ASSERT
  // inside these lambdas leaves only the lambda, and the case carries on.
  auto giveAway = [](const std::string& path) {
    ASSERT_EQ(::lchown(path.c_str(), 65534, 65534), 0) << path;
  };
  auto plantLink = [&](const std::string& folder, const char* name) {
    ASSERT_EQ(::symlink(victim.c_str(), (folder + "/" + name).c_str()), 0);
    giveAway(folder + "/" + name);
  };
  const Case cases[] = {
      {"another user's open folder with a read-only encoder of theirs", true, true,
       [&](const std::string& folder) {
         test::writeFile(folder + "/mencoder", "#!/bin/sh\ntouch " + victim + "\n");
         ASSERT_EQ(::chmod((folder + "/mencoder").c_str(), 0555), 0);
         giveAway(folder + "/mencoder");
         ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
         giveAway(folder);
       },
       Ends::Private},
      {"a link to a folder", false, true,
       [&](const std::string& folder) {
         // The folder has to go first, because symlink fails when the name is taken.
         ASSERT_EQ(::rmdir(folder.c_str()), 0);
         ASSERT_EQ(::symlink(test::makeTempDir("elsewhere").c_str(), folder.c_str()), 0);
       },
       Ends::Private},
      {"an own folder left open, with a log planted as a link", true, true,
       [&](const std::string& folder) {
         ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
         plantLink(folder, "1.txt");
       },
       Ends::Private},
      {"an own folder left open, with a file anyone may change", false, true,
       [&](const std::string& folder) {
         test::writeFile(folder + "/temp.bat", "echo");
         // The file belongs to the right user, but with mode 0666 in an open folder anyone could
         // have changed its content, so ownership alone does not decide.
         ASSERT_EQ(::chmod((folder + "/temp.bat").c_str(), 0666), 0);
         ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
       },
       Ends::Private},
      {"a closed folder with a planted entry deeper down", true, true,
       [&](const std::string& folder) {
         // The link sits one level down, so a look at the top entries alone would accept this
         // folder.
         ASSERT_EQ(::mkdir((folder + "/mplayer").c_str(), 0700), 0);
         plantLink(folder + "/mplayer", "config");
       },
       Ends::Private},
      {"a closed folder whose own files are open", false, true,
       [&](const std::string& folder) {
         test::writeFile(folder + "/1.txt", "log");
         ASSERT_EQ(::chmod((folder + "/1.txt").c_str(), 0666), 0);
         // Same open file mode as the refused temp.bat case, but with the folder at 0700 other
         // users cannot reach the file, so the choice stands.
         ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
       },
       Ends::Chosen},
      {"an own folder others may read", false, true,
       [&](const std::string& folder) { ASSERT_EQ(::chmod(folder.c_str(), 0755), 0); },
       Ends::Chosen},
      {"the private folder's name taken by another user", true, false,
       [&](const std::string& folder) {
         ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
         giveAway(folder);
       },
       Ends::Fresh},
      {"the private folder left open with a planted log", true, false,
       [&](const std::string& folder) {
         ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
         plantLink(folder, "1.txt");
       },
       Ends::Fresh},
      {"a link at the private folder's name", false, false,
       [&](const std::string& folder) {
         ASSERT_EQ(::rmdir(folder.c_str()), 0);
         ASSERT_EQ(::symlink(test::makeTempDir("elsewhere").c_str(), folder.c_str()), 0);
       },
       Ends::Fresh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && !root) continue;
    // A new system folder for each case, so no private folder is left from the one before. It must
    // be set before privateDir() is called below.
    config_.systemTempDir = test::makeTempDir("systmp");
    store_.deleteKey(kVelmoraKey);
    const std::string folder = c.chosen ? test::makeTempDir("chosen") : privateDir();
    if (c.chosen) {
      store_.writeString(kVelmoraKey, "TempRep", folder);
    } else {
      // The private folder is made beforehand, as an earlier start would have left it, so that the
      // case has something to spoil.
      ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    }
    test::writeFile(victim, "precious");
    c.plant(withoutSlash(folder));
    // Read after planting, since some cases change the mode themselves; a kept folder must still
    // have this mode at the end.
    const mode_t planted = modeOf(folder);

    WorkingDirectory dir = make();
    dir.prepareAtStart();
    const std::string used = dir.tempRep();
    switch (c.ends) {
      case Ends::Chosen:
        EXPECT_EQ(used, withoutSlash(folder) + "/");
        EXPECT_EQ(dir.notice(), "");
        EXPECT_EQ(modeOf(folder), planted) << "a folder's mode is the user's";
        break;
      case Ends::Private:
        EXPECT_EQ(used, privateDir());
        break;
      case Ends::Fresh:
        // For uid 1000 the name starts with "velmora-1000-"; what follows the last dash is left
        // open.
        EXPECT_TRUE(startsWith(
            used, config_.systemTempDir + "/velmora-" + std::to_string(config_.uid) + "-"))
            << used;
        EXPECT_EQ(modeOf(used), 0700u);
        break;
    }
    // The picture shows that extraction really worked in the folder that was settled on.
    EXPECT_TRUE(exists(used + "PDA_gauche.bmp")) << used;
    if (c.ends != Ends::Chosen) {
      // Whenever a folder is refused, the notice must name it, and the replacement is saved for
      // the next start.
      EXPECT_NE(dir.notice().find(withoutSlash(folder)), std::string::npos) << dir.notice();
      EXPECT_EQ(stored("TempRep"), used);
      // When the refused folder is a link, this path leads through it, so the check also covers
      // the folder behind it.
      EXPECT_FALSE(exists(withoutSlash(folder) + "/PDA_gauche.bmp")) << "nothing written there";
    }
    EXPECT_EQ(test::readFile(victim), "precious");
  }
}

TEST_F(WorkingDirectoryTest, FontSearchRunsOnlyWithoutAStoredFont) {
  const std::string fonts = config_.fontFolders[0];
  test::writeFile(fonts + "/DejaVuSans.ttf", "font");
  {
    WorkingDirectory dir = make();
    (void)dir.TmpRep();
    EXPECT_EQ(dir.FntFile(), fonts + "/DejaVuSans.ttf");
    EXPECT_EQ(stored("FontFile"), fonts + "/DejaVuSans.ttf");
  }
  {
    // A stored font is taken as it is, without a look at the disk: this file does not exist.
    store_.writeString(kVelmoraKey, "FontFile", "/gone/Font.ttf");
    WorkingDirectory dir = make();
    (void)dir.TmpRep();
    EXPECT_EQ(dir.FntFile(), "/gone/Font.ttf");
    EXPECT_EQ(dir.fontFile(), "/gone/Font.ttf");
  }
  {
    // An empty value counts as no stored font, so the search runs again.
    store_.writeString(kVelmoraKey, "FontFile", "");
    WorkingDirectory dir = make();
    (void)dir.TmpRep();
    EXPECT_EQ(dir.FntFile(), fonts + "/DejaVuSans.ttf");
  }
}

TEST_F(WorkingDirectoryTest, NoFontFoundIsStoredEmpty) {
  WorkingDirectory dir = make();
  (void)dir.TmpRep();
  EXPECT_EQ(dir.FntFile(), "");
  // The empty text is really stored, not left out. As an empty value does not stop the search, a
  // font installed later can still be found.
  EXPECT_EQ(stored("FontFile"), "");
}

TEST_F(WorkingDirectoryTest, SubtitleSizeIsAutoUnlessStored) {
  WorkingDirectory dir = make();
  (void)dir.TmpRep();
  // FntFile also loads the subtitle size, so subSize is read only after it. The stored 18 likewise
  // shows up only after the second call.
  dir.FntFile();
  EXPECT_EQ(dir.subSize(), "auto");
  store_.writeString(kVelmoraKey, "Subsize", "18");  // the subtitle window's spelling
  dir.FntFile();
  EXPECT_EQ(dir.subSize(), "18");
}

TEST_F(WorkingDirectoryTest, ExtractionWritesDataAndLinksThePrograms) {
  WorkingDirectory dir = make();
  const std::string work = dir.TmpRep().value();
  dir.extraireFichiers(work);
  for (const WorkingFile& file : workingFiles()) {
    // Entries without embedded data are passed over, as there is nothing to compare them with.
    if (file.kind == WorkingFile::Kind::Data && embeddedData(file.resource)) {
      EXPECT_EQ(test::readFile(work + file.fileName), *embeddedData(file.resource))
          << file.fileName;
    }
  }
  // The name in the working folder and the program behind it can differ: mencoder leads to
  // velmora-mencoder and mencodersh to /bin/sh.
  EXPECT_EQ(linkTarget(work + "mencoder"), config_.programDir + "/velmora-mencoder");
  EXPECT_EQ(linkTarget(work + "mplayer"), "/usr/bin/mplayer");
  EXPECT_EQ(linkTarget(work + "VidIzo"), config_.programDir + "/VidIzo");
  EXPECT_EQ(linkTarget(work + "vstrip"), config_.programDir + "/vstrip");
  EXPECT_EQ(linkTarget(work + "cat"), "/bin/cat");
  EXPECT_EQ(linkTarget(work + "mencodersh"), "/bin/sh");
  // Extraction leaves the process inside the working folder; the slash is added because
  // current_path gives none.
  EXPECT_EQ(std::filesystem::current_path().string() + "/", work);
}

TEST_F(WorkingDirectoryTest, ReadOnlyPictureStaysAndNeedsNoFolderChoice) {
  WorkingDirectory dir = make();
  const std::string work = dir.TmpRep().value();
  test::writeFile(work + "PDA_gauche.bmp", "mine");
  ASSERT_EQ(::chmod((work + "PDA_gauche.bmp").c_str(), 0444), 0);
  dir.extraireFichiers(work);
  EXPECT_EQ(test::readFile(work + "PDA_gauche.bmp"), "mine");
  // A cancelling chooser makes the check below fail if it is ever asked.
  ScriptedChooser chooser(std::nullopt);
  EXPECT_TRUE(dir.checkExtraction(chooser));
  EXPECT_TRUE(chooser.titles.empty());
}

TEST_F(WorkingDirectoryTest, PictureFoundWhateverItsLetterCase) {
  WorkingDirectory dir = make();
  const std::string work = dir.TmpRep().value();
  // Nothing is extracted in this test: one file with the picture's name, whatever its content,
  // satisfies the check.
  test::writeFile(work + "pda_GAUCHE.BMP", "x");
  ScriptedChooser chooser(std::nullopt);
  EXPECT_TRUE(dir.checkExtraction(chooser));
  EXPECT_TRUE(chooser.titles.empty());
}

TEST_F(WorkingDirectoryTest, FailedExtractionAsksForAFolderAndUsesItsTempSubfolder) {
  // The picked folder comes with and without a trailing slash, and both must give the same path
  // with single slashes.
  for (const std::string suffix : {"", "/"}) {
    store_.writeString(kVelmoraKey, "TempRep", "/nonexistent/velmora/work");
    WorkingDirectory dir = make();
    dir.prepareAtStart();  // cannot create two levels: nothing is written
    const std::string picked = test::makeTempDir("picked");
    ScriptedChooser chooser(picked + suffix);
    ASSERT_TRUE(dir.checkExtraction(chooser));
    ASSERT_EQ(chooser.titles.size(), 1u);
    EXPECT_EQ(chooser.titles[0], "Select a temporary directory for extracting files");
    EXPECT_EQ(dir.tempRep(), picked + "/Temp/");
    EXPECT_EQ(stored("TempRep"), picked + "/Temp/");
    EXPECT_TRUE(exists(picked + "/Temp/PDA_gauche.bmp"));
    // The current directory must have moved along to the new folder.
    EXPECT_EQ(std::filesystem::current_path().string() + "/", picked + "/Temp/");
  }
}

TEST_F(WorkingDirectoryTest, CancellingTheFolderChoiceEndsTheStart) {
  store_.writeString(kVelmoraKey, "TempRep", "/nonexistent/velmora/work");
  WorkingDirectory dir = make();
  dir.prepareAtStart();
  ScriptedChooser chooser(std::nullopt);
  EXPECT_FALSE(dir.checkExtraction(chooser));
  // Cancelling leaves the stored folder as it was, so the next start tries it again.
  EXPECT_EQ(stored("TempRep"), "/nonexistent/velmora/work");
}

TEST_F(WorkingDirectoryTest, StartCreatesTheFolderAndDropsStaleRunFiles) {
  // Only the last level is missing, and the start creates it; with two missing levels, as in the
  // tests above, it does not.
  const std::string work = test::makeTempDir("parent") + "/work";
  store_.writeString(kVelmoraKey, "TempRep", work);
  WorkingDirectory dir = make();
  dir.prepareAtStart();
  EXPECT_TRUE(exists(work + "/PDA_gauche.bmp"));

  test::writeFile(work + "/velmoraEtat.txt", "5");
  ::unlink((work + "/VidIzo").c_str());
  // Safe to write only because the link was removed just before: writing through it would land on
  // the program it points to.
  test::writeFile(work + "/VidIzo", "old step runner");
  test::writeFile(work + "/velmoraTaches.txt", "task");
  // The second start drops the old state file and puts the link back in place of the plain file,
  // but the task list survives.
  dir.prepareAtStart();
  EXPECT_FALSE(exists(work + "/velmoraEtat.txt"));
  EXPECT_EQ(linkTarget(work + "/VidIzo"), config_.programDir + "/VidIzo");
  EXPECT_TRUE(exists(work + "/velmoraTaches.txt"));
}

TEST_F(WorkingDirectoryTest, CloseRemovesWhatWasWrittenAndKeepsThePendingList) {
  WorkingDirectory dir = make();
  const std::string work = dir.TmpRep().value();
  dir.extraireFichiers(work);
  for (const char* name :
       {"temp.bat", "1.txt", "2.txt", "log.txt", "LOG.TXT", "Help.htm", "dxButton6.bmp",
        "changelog.txt", "velmoraTaches.txt", "test.ini", "other.avi"})
    test::writeFile(work + name, "x");
  // A folder the program did not make must survive the clean-up, just like other.avi and test.ini.
  ASSERT_EQ(::mkdir((work + "sub").c_str(), 0700), 0);

  dir.effacerFichiers();
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(work))
    left.push_back(entry.path().filename().string());
  // The directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"other.avi", "sub", "test.ini", "velmoraTaches.txt"}));
  // Clean-up removes the link named cat, not the program it points to.
  EXPECT_TRUE(exists("/bin/cat"));
}

TEST_F(WorkingDirectoryTest, CloseDuringAJobKeepsWhatTheJobStillUses) {
  WorkingDirectory dir = make();
  const std::string work = dir.TmpRep().value();
  dir.extraireFichiers(work);
  for (const char* name : {"temp.bat", "1.txt", "2.txt", "xvid-twopass.stats"})
    test::writeFile(work + name, "x");
  // With true, the script, its logs, the encoder's statistics and the program links stay because
  // the running job still needs them; the pictures go.
  dir.effacerFichiers(true);
  for (const char* name : {"temp.bat", "1.txt", "2.txt", "xvid-twopass.stats", "mencoder",
                           "mencodersh", "VidIzo", "cat"})
    EXPECT_TRUE(exists(work + name)) << name;
  EXPECT_FALSE(exists(work + "Fond.jpg"));
  EXPECT_FALSE(exists(work + "PDA_gauche.bmp"));
}

TEST_F(WorkingDirectoryTest, CloseRemovesThePlayerConfigFolderButNeverFollowsTheLink) {
  WorkingDirectory dir = make();
  const std::string work = dir.TmpRep().value();
  // Nothing has been extracted here, so the name is free for a real folder instead of the usual
  // link to the player.
  ASSERT_EQ(::mkdir((work + "mplayer").c_str(), 0700), 0);
  test::writeFile(work + "mplayer/config", "vo=null");
  dir.effacerFichiers();
  EXPECT_FALSE(exists(work + "mplayer"));

  // With the player link in place, "mplayer/config" must not be looked up
  // through it.
  const std::string outside = test::makeTempDir("outside");
  test::writeFile(outside + "/config", "keep");
  // Works only because the first clean-up removed the folder of that name. The link leads to a
  // folder with its own "config", which is what a careless delete would hit.
  ASSERT_EQ(::symlink(outside.c_str(), (work + "mplayer").c_str()), 0);
  dir.effacerFichiers();
  EXPECT_EQ(test::readFile(outside + "/config"), "keep");
  // The link itself goes, while the file behind it stays.
  EXPECT_FALSE(exists(work + "mplayer"));
}

TEST_F(WorkingDirectoryTest, NumberedPicturesAreDeletedOthersKept) {
  WorkingDirectory dir = make();
  const std::string work = dir.TmpRep().value();
  // The flag tells whether the file must be gone. Names of five or eight digits go, in either case
  // of the extension; four digits, letters or another extension keep the file.
  const std::pair<const char*, bool> cases[] = {
      {"00000001.jpg", true}, {"00000123.jpg", true}, {"00000.JPG", true},
      {"frame.jpg", false},   {"0001.jpg", false},    {"00000001.png", false},
  };
  for (const auto& [name, deleted] : cases) test::writeFile(work + name, "x");
  dir.NettoyerJPG();
  for (const auto& [name, deleted] : cases) EXPECT_EQ(exists(work + name), !deleted) << name;
}

TEST_F(WorkingDirectoryTest, SourcePackageGoesToTheHomeFolder) {
  WorkingDirectory dir = make();
  const Result<std::string> folder = dir.writeSourcePackage();
  ASSERT_TRUE(folder.ok()) << folder.error();
  EXPECT_EQ(*folder, config_.homeDir + "/Sources_Velmora");
  const std::string list = test::readFile(*folder + "/ZipRes.rc");
  // The resource name is the file name with its dot turned into an underscore, so Vera.ttf is
  // listed as Vera_ttf.
  EXPECT_NE(list.find("Vera_ttf EXEFILE \"Vera.ttf\"\n"), std::string::npos);
  EXPECT_NE(list.find("readme_pt_br_txt EXEFILE \"readme_pt_br.txt\"\n"), std::string::npos);
  // The linked programs are neither listed nor copied; only the data files belong to the package.
  EXPECT_EQ(list.find("mencoder"), std::string::npos);
  EXPECT_EQ(test::readFile(*folder + "/PDA_gauche.bmp"), embeddedData("PDA_gauche").value());
  EXPECT_TRUE(exists(*folder + "/readme_en.txt"));
  EXPECT_FALSE(exists(*folder + "/mencoder"));
  // A second run overwrites.
  EXPECT_TRUE(dir.writeSourcePackage().ok());
}

TEST(WorkingDirectoryConfigTest, SystemValuesComeFromTheEnvironmentAndTheProgram) {
  // Reads the real environment, so TMPDIR, HOME and XDG_DATA_HOME must be set: getenv gives null
  // otherwise, which cannot be turned into or compared with a string.
  const WorkingDirectoryConfig config = WorkingDirectoryConfig::fromSystem();
  EXPECT_EQ(config.systemTempDir, std::getenv("TMPDIR"));
  EXPECT_EQ(config.homeDir, std::getenv("HOME"));
  EXPECT_EQ(config.uid, ::getuid());
  // Both sides are made canonical, so that links or different spellings of the same folder do not
  // matter.
  EXPECT_EQ(std::filesystem::canonical(config.programDir),
            std::filesystem::canonical(test::binDir()));
  ASSERT_FALSE(config.fontFolders.empty());
  // The user's own fonts come first and the system folder last.
  EXPECT_EQ(config.fontFolders.front(), std::string(std::getenv("XDG_DATA_HOME")) + "/fonts");
  EXPECT_EQ(config.fontFolders.back(), "/usr/share/fonts");
}

}  // namespace
}  // namespace velmora
