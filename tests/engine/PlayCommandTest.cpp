/*
 * Checks how a rotation name and a file become a player command, once as Windows batch text and
 * once as an argument list.
 */
#include "preview/PlayCommand.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PlayCommandTest, RotationTurnsTheFileUpright) {
  EXPECT_EQ(rotationOption("Normal"), "");
  EXPECT_EQ(rotationOption("Droite"), "-vf rotate=1 ");
  EXPECT_EQ(rotationOption("Gauche"), "-vf rotate=2 ");
  // Names match by exact case; an unknown one adds no option.
  EXPECT_EQ(rotationOption("gauche"), "");
}

TEST(PlayCommandTest, BatchTextIsSpelledForWindows) {
  EXPECT_EQ(playCommandText("C:\\Temp\\VLM\\", "Gauche", "D:\\clip.avi"),
            "C:\\Temp\\VLM\\mplayer.exe -vf rotate=2 \"D:\\clip.avi\"");
  EXPECT_EQ(playCommandText("C:\\W\\", "Normal", "D:\\clip.avi"),
            "C:\\W\\mplayer.exe \"D:\\clip.avi\"");
}

// No shell splits this list, so the file needs no quotes. The "--" ends the options, which keeps a
// file named -vo.avi from being read as one. The folder may come with or without its final slash.
TEST(PlayCommandTest, ArgumentsKeepTheFileAsOneWord) {
  using V = std::vector<std::string>;
  EXPECT_EQ(playArguments("/w/", "Gauche", "/v/a b;$(x).avi"),
            (V{"/w/mplayer", "-vf", "rotate=2", "--", "/v/a b;$(x).avi"}));
  EXPECT_EQ(playArguments("/w", "Normal", "/v/a.avi"), (V{"/w/mplayer", "--", "/v/a.avi"}));
  EXPECT_EQ(playArguments("/w", "Normal", "-vo.avi"), (V{"/w/mplayer", "--", "-vo.avi"}));
}

}  // namespace
}  // namespace velmora
