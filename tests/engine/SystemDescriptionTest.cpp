/*
 * Checks how the player and system versions are taken from plain text: first the two parsers
 * alone, then LinuxSystemDescription, which reads its log and release files from given paths and
 * gets the kernel release from a function, so tests need no particular system.
 */
#include "media/SystemDescription.h"

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

TEST(SystemDescription, PrettyNameOfAnOsReleaseText) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Fedora Linux 39'\n", "Fedora Linux 39"},
      {"PRETTY_NAME=Arch\\ Linux\n", "Arch Linux"},
      {"PRETTY_NAME=\"Say \\\"hi\\\" OS\"\r\n", "Say \"hi\" OS"},
      {"# PRETTY_NAME=\"comment\"\nID=x\n", "Linux"},
      {"PRETTY_NAME=\"\"\n", "Linux"},
      {"", "Linux"},
  };
  for (const auto& c : cases) EXPECT_EQ(osReleasePrettyName(c.text), c.name) << c.text;
}

TEST(SystemDescription, PlayerBannerLine) {
  EXPECT_EQ(playerVersionLine("MPlayer UNKNOWN-12 (C) 2000-2023 MPlayer Team\r\nPlaying x.\n"),
            "MPlayer UNKNOWN-12 (C) 2000-2023 MPlayer Team");
  // The banner may come after other lines and loses its trailing blanks, but a line must begin
  // with the player's name to count.
  EXPECT_EQ(playerVersionLine("\nID_VIDEO_ID=0\nMPlayer 1.5 (C)  \n"), "MPlayer 1.5 (C)");
  EXPECT_EQ(playerVersionLine("Playing MPlayer x.avi\n"), std::nullopt);
  EXPECT_EQ(playerVersionLine(""), std::nullopt);
}

TEST(SystemDescription, LinuxReadsTheIdentifyLogAndTheFirstOsReleaseFile) {
  const std::string dir = test::makeTempDir("system");
  test::writeFile(dir + "/LOG.TXT", "MPlayer 1.5 (C) 2000-2023 MPlayer Team\nID_LENGTH=2\n");
  test::writeFile(dir + "/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
  // Files that do not exist are passed over, so the second path supplies the name.
  LinuxSystemDescription system(dir + "/", {dir + "/missing", dir + "/os-release"},
                                [] { return std::optional<std::string>("6.1.0-18-amd64"); });
  EXPECT_EQ(system.playerVersion(), "MPlayer 1.5 (C) 2000-2023 MPlayer Team");
  EXPECT_EQ(system.systemVersion(), "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64");

  LinuxSystemDescription bare(dir + "/nothing-here", {dir + "/missing"},
                              [] { return std::optional<std::string>(); });
  EXPECT_EQ(bare.playerVersion(), std::nullopt);
  EXPECT_EQ(bare.systemVersion(), std::nullopt);

  // A kernel release alone is enough, with "Linux" as the name. Only when both are missing is
  // there no result.
  LinuxSystemDescription kernelOnly(dir, {}, [] { return std::optional<std::string>("6.1"); });
  EXPECT_EQ(kernelOnly.systemVersion(), "Linux 6.1");
  EXPECT_TRUE(LinuxSystemDescription::unameRelease().has_value());
}

}  // namespace
}  // namespace velmora
