/*
 * Checks the argument list that starts the player, word by word, because the order of the options
 * is part of what is promised. The audio part is built by playerParams from the settings and
 * placed among the fixed options, and the files follow a double dash at the end.
 */
#include "preview/PlayerCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

using Strings = std::vector<std::string>;

// With default outputs and settings there is no window option, yet the volume filter is still
// given, with a volume of 0.
TEST(PlayerCommandLineTest, OptionsComeInTheirOrderWithTheAudioPartInTheMiddle) {
  const Strings argv =
      playerArguments("/work/mplayer", PlayerOutputs{}, PlayerSettings{}, {"/films/a b.avi"});
  EXPECT_EQ(argv, (Strings{"/work/mplayer", "-quiet",
                           "-vo",           "xv,gl,x11,",
                           "-slave",        "-identify",
                           "-nokeepaspect", "-framedrop",
                           "-osdlevel",     "0",
                           "-loop",         "0",
                           "-autosync",     "100",
                           "-af",           "volume=0",
                           "-ao",           "pulse,alsa,null",
                           "-vo",           "xv,gl,x11,",
                           "-zoom",         "--",
                           "/films/a b.avi"}));
}

// A window id adds both -wid and -colorkey. The volume setting is divided by four without a
// remainder, so 103 becomes 25. The double dash keeps "-1.vob" from being read as an option.
TEST(PlayerCommandLineTest, TheEmbeddingWindowAndEveryAudioSettingFindTheirPlace) {
  PlayerOutputs outputs;
  outputs.windowId = 1234;
  outputs.videoOutputs = "null";
  outputs.audioOutputs = "null";
  const Strings argv = playerArguments(
      "mplayer", outputs,
      {.volume = 103, .normalize = true, .live = true, .audioTrack = "2", .noSound = false},
      {"-1.vob", "2.vob"});
  EXPECT_EQ(argv,
            (Strings{"mplayer",   "-quiet",    "-vo",           "null",
                     "-slave",    "-identify", "-wid",          "1234",
                     "-colorkey", "0x101010",  "-nokeepaspect", "-framedrop",
                     "-osdlevel", "0",         "-loop",         "0",
                     "-autosync", "100",       "-af",           "volume=25,volnorm,extrastereo=3.6",
                     "-aid",      "2",         "-ao",           "null",
                     "-vo",       "null",      "-zoom",         "--",
                     "-1.vob",    "2.vob"}));
}

// The filters join into one -af value in a fixed order, volume first. Without sound, -nosound
// takes the place of -ao and its outputs, while a chosen track is still passed. A volume of 3
// gives 3 / 4 = 0.
TEST(PlayerCommandLineTest, NoSoundReplacesTheAudioOutputs) {
  const auto params = [](PlayerSettings settings) {
    return playerParams(settings, "pulse,alsa,null");
  };
  EXPECT_EQ(params({.volume = 360}), (Strings{"-af", "volume=90", "-ao", "pulse,alsa,null"}));
  EXPECT_EQ(params({.volume = 3, .noSound = true}), (Strings{"-af", "volume=0", "-nosound"}));
  EXPECT_EQ(params({.normalize = true, .audioTrack = "1"}),
            (Strings{"-af", "volume=0,volnorm", "-aid", "1", "-ao", "pulse,alsa,null"}));
  EXPECT_EQ(params({.live = true, .audioTrack = "3", .noSound = true}),
            (Strings{"-af", "volume=0,extrastereo=3.6", "-aid", "3", "-nosound"}));
}

// Quotes are added only when a space calls for them; an empty parameter stays empty and does not
// become a pair of quotes.
TEST(PlayerCommandLineTest, SlaveParametersWithASpaceGoInDoubleQuotes) {
  EXPECT_EQ(EscapeParam("/films/clip.avi"), "/films/clip.avi");
  EXPECT_EQ(EscapeParam("/films/a b.avi"), "\"/films/a b.avi\"");
  EXPECT_EQ(EscapeParam(""), "");
}

}  // namespace
}  // namespace velmora
