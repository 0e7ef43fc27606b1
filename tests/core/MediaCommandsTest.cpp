/*
 * Fixes the exact text of the script lines that identify a clip with mplayer and list a title set
 * with vstrip. The dialect decides the program prefix and the quoting, and both lines redirect
 * their output to a file.
 */
#include "core/MediaCommands.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(MediaCommands, BatchFormsAreSpelledForWindows) {
  const ScriptDialect& bat = ScriptDialect::batch();
  EXPECT_EQ(identifyScriptLine(bat, localPlayerWord(bat), "C:\\Films\\My clip.avi"),
            ".\\mplayer -frames 1 -quiet -vo null -ao null -identify \"C:\\Films\\My clip.avi\" "
            "> log.txt");
  EXPECT_EQ(vstripScriptLine(bat, "D:\\DVD\\VIDEO_TS\\VTS_01_0.IFO"),
            ".\\vstrip.exe -l -i\"D:\\DVD\\VIDEO_TS\\VTS_01_0.IFO\" > Temp.txt");
}

TEST(MediaCommands, PosixFormsQuoteEveryPath) {
  const ScriptDialect& sh = ScriptDialect::posix();
  // A single quote inside the path closes the quoting, adds an escaped quote and opens it again,
  // so $HOME and the backticks stay literal for the shell.
  EXPECT_EQ(identifyScriptLine(sh, localPlayerWord(sh), "/films/it's $HOME `x`.avi"),
            "./mplayer -frames 1 -quiet -vo null -ao null -identify "
            "'/films/it'\\''s $HOME `x`.avi' > log.txt");
  // The player word is inserted as given, so a caller with a full path quotes it first.
  EXPECT_EQ(identifyScriptLine(sh, sh.quote("/usr/bin/mplayer"), "/a.avi"),
            "'/usr/bin/mplayer' -frames 1 -quiet -vo null -ao null -identify '/a.avi' > log.txt");
  EXPECT_EQ(vstripScriptLine(sh, "/dvd/VTS_01_0.IFO"),
            "./vstrip -l -i'/dvd/VTS_01_0.IFO' > Temp.txt");
}

}  // namespace
}  // namespace velmora
