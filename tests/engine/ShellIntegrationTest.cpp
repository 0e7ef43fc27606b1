/*
 * Registers file types, a right-click menu, an icon and a desktop launcher by writing files below
 * the user's data home and desktop folder. Most tests use FakeDesktopTools, which records the
 * cache updates requested, so they can check both the written files and whether a rebuild was
 * asked for. The tests redirect XDG_DATA_HOME to a temporary folder, and the paths follow that
 * variable at call time. Two tests use the real desktop tools instead and are skipped where the
 * needed program is not installed.
 */
#include "app/ShellIntegration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>

#include "app/SystemDesktopTools.h"
#include "platform/DesktopEntry.h"
#include "tests/engine/FakeDesktopTools.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

using test::fileExists;
using test::readFile;

// desktop-file-validate's complaints about `file`; "" when it accepts the
// file or is not installed.
std::string validationErrors(const std::string& file) {
  const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
  if (validator.isEmpty()) return "";
  QProcess process;
  // Merges standard error into standard output, so readAll returns complaints from either stream.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(validator, {QString::fromStdString(file)});
  // Also false when the program could not be started, so that case is reported as a failure
  // instead of passing as valid.
  if (!process.waitForFinished(30000)) return "desktop-file-validate did not finish";
  const std::string output = process.readAll().toStdString();
  // Warnings alone are accepted; a non-zero exit code or an "error:" line is not.
  if (process.exitCode() != 0 || output.find("error:") != std::string::npos) return output;
  return "";
}

bool executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// Each test gets its own data home and desktop folder.
class ShellIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousDataHome_ = std::getenv("XDG_DATA_HOME");
    dataHome = test::makeTempDir("data");
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  }
  // The environment belongs to the whole process, so the old value must go back for the tests that
  // follow.
  void TearDown() override { ::setenv("XDG_DATA_HOME", previousDataHome_.c_str(), 1); }

  // Reads the file afresh at each call, so results taken before and after a step can be compared.
  std::string entry() { return readFile(ShellIntegration::applicationEntryPath()); }

  std::string dataHome;
  std::string desktop = test::makeTempDir("desktop") + "/Bureau";
  test::FakeDesktopTools tools{desktop};
  // The space and the double quotes in the path force the Exec line to be quoted and escaped. The
  // empty second value means there is no icon picture.
  ShellIntegration shell{{"/opt/my apps/velmora \"beta\"/velmora", ""}, tools};
  const ContextMenuVerbs english{"Encode with Velmora", "Play with Velmora"};

 private:
  std::string previousDataHome_;
};

TEST_F(ShellIntegrationTest, StartRegistersTheFileTypesAndTheApplication) {
  ASSERT_TRUE(shell.registerFileTypes().ok());
  const std::string package = readFile(ShellIntegration::mimePackagePath());
  EXPECT_NE(package.find("<mime-type type=\"application/x-velmora-tasks\">"), std::string::npos);
  EXPECT_NE(package.find("<glob pattern=\"*.vlm\"/>"), std::string::npos);
  EXPECT_NE(package.find("<mime-type type=\"application/x-velmora-settings\">"), std::string::npos);
  EXPECT_NE(package.find("<glob pattern=\"*.vlms\"/>"), std::string::npos);

  const std::string text = entry();
  // The path is wrapped in double quotes and its own quotes are escaped, while the plain
  // /usr/local/bin/velmora further down needs neither. %f stands for the file being opened and
  // stays outside the quotes.
  EXPECT_EQ(desktopEntryValue(text, "Desktop Entry", "Exec"),
            "\"/opt/my apps/velmora \\\"beta\\\"/velmora\" %f");
  EXPECT_EQ(desktopEntryValue(text, "Desktop Entry", "Icon"), "velmora");
  EXPECT_EQ(desktopEntryValue(text, "Desktop Entry", "MimeType"),
            "application/x-velmora-tasks;application/x-velmora-settings;");
  // No menu has been added yet, so the key must be absent, not merely empty.
  EXPECT_EQ(desktopEntryValue(text, "Desktop Entry", "Actions"), std::nullopt);
  EXPECT_EQ(validationErrors(ShellIntegration::applicationEntryPath()), "");
  EXPECT_EQ(tools.mimeUpdates, std::vector<std::string>{dataHome + "/mime"});
  EXPECT_EQ(tools.desktopUpdates, std::vector<std::string>{dataHome + "/applications"});

  // The next start finds everything in place and rebuilds no cache.
  ASSERT_TRUE(shell.registerFileTypes().ok());
  EXPECT_EQ(tools.mimeUpdates.size(), 1u);
  EXPECT_EQ(tools.desktopUpdates.size(), 1u);
  // A program that moved is written in at the next start.
  ShellIntegration moved({"/usr/local/bin/velmora", ""}, tools);
  ASSERT_TRUE(moved.registerFileTypes().ok());
  EXPECT_EQ(desktopEntryValue(entry(), "Desktop Entry", "Exec"), "/usr/local/bin/velmora %f");
  // The new program path changes the entry's text, which is what triggers this second rebuild.
  EXPECT_EQ(tools.desktopUpdates.size(), 2u);
}

TEST_F(ShellIntegrationTest, RightClickMenuDeclaresTheVideoTypesAndTwoActions) {
  ASSERT_TRUE(shell.registerFileTypes().ok());
  // Snapshot for the comparison after removal, which has to restore this text exactly.
  const std::string before = entry();
  ASSERT_TRUE(shell.addContextMenu(english).ok());

  const std::string text = entry();
  const std::string types = desktopEntryValue(text, "Desktop Entry", "MimeType").value_or("");
  // The trailing semicolon makes the match end at the end of a list item, so a longer type with
  // the same beginning does not count.
  for (const ContextMenuExtension& e : contextMenuExtensions())
    EXPECT_NE(types.find(e.mimeType + ";"), std::string::npos) << e.extension;
  EXPECT_NE(types.find("application/x-velmora-tasks;"), std::string::npos);
  EXPECT_EQ(desktopEntryValue(text, "Desktop Entry", "Actions"), "encode;play;");
  EXPECT_EQ(desktopEntryValue(text, "Desktop Action encode", "Name"), "Encode with Velmora");
  EXPECT_EQ(desktopEntryValue(text, "Desktop Action encode", "Exec"),
            "\"/opt/my apps/velmora \\\"beta\\\"/velmora\" %f");
  EXPECT_EQ(desktopEntryValue(text, "Desktop Action play", "Name"), "Play with Velmora");
  EXPECT_EQ(desktopEntryValue(text, "Desktop Action play", "Exec"),
            "\"/opt/my apps/velmora \\\"beta\\\"/velmora\" -play %f");
  EXPECT_EQ(validationErrors(ShellIntegration::applicationEntryPath()), "");
  // The extensions no system type covers get Velmora's own.
  const std::string videoTypes = readFile(ShellIntegration::videoTypesPackagePath());
  // Weight 40 is below the shared MIME database's default of 50, so a system type claiming the
  // same pattern at the default weight wins.
  for (const char* glob : {"*.ty", "*.264", "*.dvr-ms", "*.dvrms", "*.dvr"})
    EXPECT_NE(videoTypes.find(std::string("<glob pattern=\"") + glob + "\" weight=\"40\"/>"),
              std::string::npos)
        << glob;
  EXPECT_EQ(shell.contextMenu()->play, "Play with Velmora");

  // A start keeps the menu; removing it leaves the entry exactly as it was.
  ASSERT_TRUE(shell.registerFileTypes().ok());
  // Registering again must keep the menu's types and actions, although registration by itself
  // writes an entry without them.
  EXPECT_EQ(entry(), text);
  ASSERT_TRUE(shell.removeContextMenu().ok());
  EXPECT_EQ(entry(), before);
  EXPECT_FALSE(fileExists(ShellIntegration::videoTypesPackagePath()));
  EXPECT_TRUE(fileExists(ShellIntegration::mimePackagePath()));
  EXPECT_EQ(shell.contextMenu(), std::nullopt);
  EXPECT_EQ(tools.mimeUpdates.size(), 3u);  // association, video types added, removed
}

TEST_F(ShellIntegrationTest, MenuAddedInAnotherLanguageIsReplacedAndRemovedWhole) {
  ASSERT_TRUE(shell.addContextMenu(english).ok());
  // Adds a second menu without removing the first. The name holds a semicolon, a backslash and
  // quotes, which must survive being written to the entry and read back unchanged.
  ASSERT_TRUE(
      shell.addContextMenu({"Encoder avec Velmora", "Lire avec Velmora; \\ \"vite\""}).ok());
  EXPECT_EQ(shell.contextMenu()->encode, "Encoder avec Velmora");
  EXPECT_EQ(shell.contextMenu()->play, "Lire avec Velmora; \\ \"vite\"");
  EXPECT_EQ(entry().find("Encode with Velmora"), std::string::npos);
  EXPECT_EQ(validationErrors(ShellIntegration::applicationEntryPath()), "");
  ASSERT_TRUE(shell.removeContextMenu().ok());
  // Registration was not run in this test, so removal also has to work on an entry that began with
  // the menu.
  EXPECT_EQ(entry().find("Desktop Action"), std::string::npos);
  // Removing twice is harmless.
  ASSERT_TRUE(shell.removeContextMenu().ok());
}

TEST_F(ShellIntegrationTest, DesktopLauncherIsExecutableTrustedAndRemovable) {
  ASSERT_TRUE(shell.createDesktopShortcut().ok());
  const std::string launcher = desktop + "/Velmora.desktop";
  EXPECT_EQ(shell.desktopShortcutPath(), launcher);
  ASSERT_TRUE(fileExists(launcher));
  EXPECT_TRUE(executable(launcher));
  EXPECT_EQ(tools.trusted, std::vector<std::string>{launcher});
  const std::string text = readFile(launcher);
  EXPECT_EQ(desktopEntryValue(text, "Desktop Entry", "Name"), "Velmora");
  // Unlike the application entry, the launcher passes no %f, as it starts the program without a
  // file.
  EXPECT_EQ(desktopEntryValue(text, "Desktop Entry", "Exec"),
            "\"/opt/my apps/velmora \\\"beta\\\"/velmora\"");
  EXPECT_EQ(validationErrors(launcher), "");

  shell.removeDesktopShortcut();
  EXPECT_FALSE(fileExists(launcher));
  shell.removeDesktopShortcut();  // already gone: nothing to do
}

TEST_F(ShellIntegrationTest, IconIsInstalledAtItsSizeInTheUserTheme) {
  std::string png = "\x89PNG\r\n\x1A\n";
  // The explicit length of 16 is needed because the literal contains zero bytes, and a plain C
  // string would stop at the first. Width and height are both 0x80, that is 128, which gives the
  // 128x128 folder checked below.
  png += std::string("\0\0\0\x0DIHDR\0\0\0\x80\0\0\0\x80", 16);
  png += "rest of the picture";
  ShellIntegration withIcon({"/usr/bin/velmora", png}, tools);
  ASSERT_TRUE(withIcon.registerFileTypes().ok());
  EXPECT_EQ(readFile(dataHome + "/icons/hicolor/128x128/apps/velmora.png"), png);

  ShellIntegration notPng({"/usr/bin/velmora", "BM not a png"}, tools);
  // Data without the PNG signature must not make the registration fail.
  ASSERT_TRUE(notPng.registerFileTypes().ok());
}

TEST_F(ShellIntegrationTest, UnwritableDataHomeIsReportedNotFatal) {
  // The data home becomes a path occupied by a regular file, so no folder can be created below it.
  // The shell object already exists at this point, so the failure also shows that the variable is
  // not read once at construction.
  const std::string blocked = test::makeTempDir("blocked") + "/file";
  test::writeFile(blocked, "a file where a folder should be");
  ::setenv("XDG_DATA_HOME", blocked.c_str(), 1);
  EXPECT_FALSE(shell.registerFileTypes().ok());
  EXPECT_FALSE(shell.addContextMenu(english).ok());
  // Without newly written files there is nothing to rebuild, so the MIME update must not be
  // requested.
  EXPECT_TRUE(tools.mimeUpdates.empty());
}

// The real tools, on this test's own folders only.
TEST_F(ShellIntegrationTest, MimeDatabaseKnowsTheFileTypesAfterTheRealUpdate) {
  if (QStandardPaths::findExecutable("update-mime-database").isEmpty())
    GTEST_SKIP() << "update-mime-database is not installed";
  SystemDesktopTools real;
  ShellIntegration system({"/usr/bin/velmora", ""}, real);
  ASSERT_TRUE(system.registerFileTypes().ok());
  ASSERT_TRUE(system.addContextMenu(english).ok());
  // Lines in globs2 have the form weight:type:pattern. The first two checks leave the weight out,
  // while the one for *.ty includes its 40.
  const std::string globs = readFile(dataHome + "/mime/globs2");
  EXPECT_NE(globs.find("application/x-velmora-tasks:*.vlm"), std::string::npos) << globs;
  EXPECT_NE(globs.find("application/x-velmora-settings:*.vlms"), std::string::npos);
  EXPECT_NE(globs.find("40:video/x-tivo:*.ty"), std::string::npos);
  ASSERT_TRUE(system.removeContextMenu().ok());
  // The file is read again because the removal must also have rebuilt the database; deleting the
  // package alone would leave the old line here.
  EXPECT_EQ(readFile(dataHome + "/mime/globs2").find("video/x-tivo"), std::string::npos);
}

TEST_F(ShellIntegrationTest, DesktopFolderComesFromTheUserDirectories) {
  if (QStandardPaths::findExecutable("xdg-user-dir").isEmpty())
    GTEST_SKIP() << "xdg-user-dir is not installed";
  const std::string config = test::makeTempDir("config");
  const std::string previous = std::getenv("XDG_CONFIG_HOME");
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  SystemDesktopTools real;
  // The fresh config folder has no user-dirs.dirs, so the answer falls back to Desktop in the home
  // folder.
  EXPECT_EQ(real.desktopFolder(), std::string(std::getenv("HOME")) + "/Desktop");
  test::writeFile(config + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
  // The same object gives the new answer after the file appears, so the folder must be looked up
  // at each call and not cached. $HOME in the file is expanded.
  EXPECT_EQ(real.desktopFolder(), std::string(std::getenv("HOME")) + "/Bureau");
  ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
}

}  // namespace
}  // namespace velmora
