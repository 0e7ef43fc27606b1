// Source selection with the real player and the real DVD listing program,
// in a working directory prepared as the application prepares it, on clips
// generated at test time. Checks what the main window's model shows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>

#include "app/SilentMainModelHost.h"
#include "app/WorkingDirectory.h"
#include "core/Sarouk.h"
#include "core/SourceNames.h"
#include "core/Text.h"
#include "media/ScriptLauncher.h"
#include "media/ShellScriptRunner.h"
#include "media/SourceSelection.h"
#include "platform/MemoryStore.h"
#include "tests/e2e/PreparedWorkDir.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
namespace media = test::media;
using Strings = std::vector<std::string>;

// Records each request for the audio stream chooser instead of opening a window. It picks nothing
// in reply, so the values checked after a choice are those reached without any answer from the
// user.
class ScriptedHost final : public SourceSelectionHost {
 public:
  void openAudioStreamChooser(const Strings& streams) override { choosers.push_back(streams); }
  std::vector<Strings> choosers;
};

// Wires the real launcher and selection code to a model with an in-memory store and scripted
// dialogs. Members are destroyed in reverse order, so selection_, declared last, goes while the
// model, launcher, host and dialogs passed to it still exist.
class SourceSelectionE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or a fatal failure in SetUp keeps the test body from running, so no test reaches
    // selection_ while it is still null.
    if (::access((test::binDir() + "/vstrip").c_str(), X_OK) != 0)
      GTEST_SKIP() << "vstrip is not built in " << test::binDir();
    if (!test::onPath("mplayer")) GTEST_SKIP() << "mplayer is not installed";
    workingDirectory_ = test::preparedWorkingDirectory(store_);
    ASSERT_FALSE(workingDirectory_->tempRep().empty()) << workingDirectory_->problem();
    selection_ = std::make_unique<SourceSelection>(model_, launcher_, workingDirectory_->tempRep(),
                                                   host_, dialogs_);
    dialogs_.yes = false;
    model_.setDevice("PDA");
    model_.MAJDevice();
  }

  // The answer has to be queued before the click, because the click is what opens the file dialog.
  // The launcher is synchronous, so callers check the results as soon as this returns.
  void browse(const Strings& files) {
    dialogs_.openFilesAnswers.push_back(files);
    selection_->Button1Click();
  }

  const JobSettings& settings() const { return model_.settings(); }
  const MainWindowControls& controls() const { return model_.controls(); }

  MemoryStore store_;
  SilentMainModelHost modelHost_;
  test::FakeDialogs dialogs_;
  MainModel model_{store_, modelHost_, dialogs_};
  ShellScriptRunner runner_{60};
  SynchronousScriptLauncher launcher_{runner_};
  ScriptedHost host_;
  std::unique_ptr<WorkingDirectory> workingDirectory_;
  std::unique_ptr<SourceSelection> selection_;
};

struct ClipCase {
  const char* name;
  // Held as a function so that a clip is generated only when its row is reached, under that row's
  // trace.
  std::function<std::string()> make;
  const char* fourCC;
  const char* duration;  // Label14; "" when the player cannot know it
  // The number in a label is not the position in the list: the only audio stream of the truncated
  // AVI is expected as "Stream 1".
  Strings audioStreams;
  Strings subtitleStreams;
  int audioQuality;  // ScrollBar4 after the choice
  int sampleRate;    // ScrollBar9 after the choice; -1 = the preset's
};

// All rows share one model and one selection, so each row also checks that a new source replaces
// the previous one's values. The truncated AVI, for example, must show no subtitles right after
// the Matroska clip listed one.
TEST_F(SourceSelectionE2E, EachSourceKindGivesWhatTheModelShows) {
  const ClipCase cases[] = {
      {"mpeg2-ps", media::mpeg2ProgramStream, "0x10000002", "", {"Stream 0"}, {}, 1, -1},
      {"h264-aac", media::h264AacMp4, "H264", "Duration : 00:00:02", {"Stream 0"}, {}, 1, -1},
      {"mono-44100", media::mono44100, "H264", "Duration : 00:00:02", {"Stream 0"}, {}, 2, -1},
      {"audio-22050", media::audio22050, "DX50", "Duration : 00:00:02", {"Stream 1"}, {}, 1, -1},
      {"audio-11025", media::audio11025, "XVID", "Duration : 00:00:02", {"Stream 1"}, {}, 1, 7},
      {"mkv",
       media::mkvTwoAudioOneSubtitle,
       "H264",
       "Duration : 00:00:02",
       {"Stream 0: eng", "Stream 1: fre"},
       {"Subtitle 0: ger"},
       2,  // mono AAC
       -1},
      {"truncated-avi", media::truncatedAvi, "XVID", "", {"Stream 1"}, {}, 1, -1},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The host outlives the row, so without this the Matroska clip's request would be counted
    // again for the row after it.
    host_.choosers.clear();
    const std::string clip = c.make();
    browse({clip});
    // Fatal, so the first row with an error ends the loop. The list is therefore empty at the
    // start of each row and needs no clearing.
    ASSERT_TRUE(dialogs_.errors.empty()) << dialogs_.errors.front();
    ASSERT_TRUE(dialogs_.messages.empty()) << dialogs_.messages.front();

    EXPECT_EQ(settings().Edit1, clip);
    EXPECT_EQ(settings().ListBox5, Strings{clip});
    EXPECT_EQ(controls().Edit4, clip);
    const std::string output = removeExtension(clip) + "_PocketPC.avi";
    EXPECT_EQ(settings().Edit2, output);
    EXPECT_EQ(settings().ListBox6, Strings{output});
    EXPECT_EQ(controls().Edit5, output);
    // 160x120 sources are never enlarged for the 320x240 PDA.
    EXPECT_EQ(settings().VidL + "x" + settings().VidH, "160x120");
    EXPECT_EQ(controls().Label7.text, "Output dimensions : 160x120");
    EXPECT_EQ(settings().Crop1, 160);
    // Tests the first character: an empty string means the label is left unchecked for that row.
    if (*c.duration) {
      EXPECT_EQ(controls().Label14.text, c.duration);
    }
    EXPECT_EQ(settings().FourCC, c.fourCC);
    EXPECT_EQ(settings().Framerate, "25.000");
    EXPECT_FALSE(settings().modeDVD);
    EXPECT_EQ(model_.audioStreams(), c.audioStreams);
    EXPECT_EQ(model_.subtitleStreams(), c.subtitleStreams);
    // The chooser is due only when there is something to choose: two streams give one request, a
    // single stream gives none.
    EXPECT_EQ(host_.choosers.size(), c.audioStreams.size() > 1 ? 1u : 0u);
    EXPECT_EQ(model_.slider(Slider::ScrollBar4).position, c.audioQuality);
    if (c.sampleRate >= 0) {
      EXPECT_EQ(model_.slider(Slider::ScrollBar9).position, c.sampleRate);
    }
    EXPECT_FALSE(selection_->state().Lockage);
  }
}

TEST_F(SourceSelectionE2E, BadSourcesAreReportedClearlyAndTheModelStaysUsable) {
  for (const auto& make : {media::truncatedMp4, media::notAVideo}) {
    const std::string bad = make();
    SCOPED_TRACE(bad);
    // The good source chosen at the end of each pass uses the same dialogs, and the counts below
    // must cover the bad file alone.
    dialogs_.errors.clear();
    dialogs_.messages.clear();
    browse({bad});
    // Fatal because the next check reads the first element.
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_NE(dialogs_.errors[0].find(Sar_NomFichier(bad)), std::string::npos)
        << dialogs_.errors[0];
    EXPECT_EQ(dialogs_.messages, Strings{SourceSelection::kNotRecognized});
    // On the second pass a good source was chosen just before, so this also shows that a failed
    // choice clears the earlier one.
    EXPECT_TRUE(settings().Edit1.empty());
    EXPECT_TRUE(settings().ListBox5.empty());

    browse({media::h264AacMp4()});
    EXPECT_EQ(settings().VidL + "x" + settings().VidH, "160x120");
    EXPECT_FALSE(settings().Edit2.empty());
  }
}

TEST_F(SourceSelectionE2E, HostilePathsGoThroughUnchanged) {
  const std::string clip = media::copyToHostilePath(media::mpeg4AspAvi(), test::makeTempDir("h"));
  browse({clip});
  ASSERT_TRUE(dialogs_.errors.empty()) << dialogs_.errors.front();
  // Compared with the raw path, so any quoting needed to run the scripts must not leak into the
  // settings.
  EXPECT_EQ(settings().Edit1, clip);
  EXPECT_EQ(settings().Edit2, removeExtension(clip) + "_PocketPC.avi");
  EXPECT_EQ(settings().VidL + "x" + settings().VidH, "160x120");
  EXPECT_EQ(controls().Label14.text, "Duration : 00:00:02");
}

TEST_F(SourceSelectionE2E, DvdTitleSetPickedByAnyPart) {
  const media::DvdTitleSet set = media::copyDvdTitleSet(test::makeTempDir("dvd") + "/VIDEO_TS");
  // Picks the second part, yet the source must become the first one, and the output name below is
  // built from that first part too.
  browse({set.vobs[1]});
  ASSERT_TRUE(dialogs_.errors.empty()) << dialogs_.errors.front();

  EXPECT_EQ(settings().Edit1, set.vobs[0]);
  EXPECT_EQ(settings().ListBox5, Strings{set.vobs[0]});
  EXPECT_TRUE(settings().modeDVD);
  EXPECT_EQ(settings().nbVobs, 3);
  EXPECT_EQ(settings().fich_vob, set.dir + "/VTS_01");
  EXPECT_FALSE(model_.controls().dxButton11.enabled);
  EXPECT_EQ(model_.slider(Slider::ScrollBar5).position, 36);
  EXPECT_EQ(controls().Label14.text, "Duration : 00:00:03");
  EXPECT_EQ(settings().Vidsize, 3000);
  EXPECT_EQ(model_.dvdSubtitles().size(), 1u);
  ASSERT_EQ(model_.audioStreams().size(), 1u);
  EXPECT_NE(model_.audioStreams()[0].find("(AC3)"), std::string::npos) << model_.audioStreams()[0];
  EXPECT_EQ(settings().Edit2, set.dir + "/VTS_01_1_PocketPC.avi");
  EXPECT_EQ(controls().Edit5, settings().Edit2);
}

TEST_F(SourceSelectionE2E, DvdTitleSetWithAGapAndAnInformationFile) {
  // A folder name the listing script must quote.
  const std::string dir = test::makeTempDir("dvd") + "/my $HOME 'dvd' `x`";
  const media::DvdTitleSet set = media::dvdTitleSetWithGap(dir);
  // The fifth line supplies the title used in the output name, in place of VTS_01_1. The 75 frames
  // last 3 seconds at 25 per second, which agrees with the duration expected below.
  test::writeFile(dir + "/vts_01_INFO.txt", "1\n2\n3\n4\nName: Holiday 2006\n6\nFrames: 75\n");
  browse({set.vobs[0]});
  ASSERT_TRUE(dialogs_.errors.empty()) << dialogs_.errors.front();

  EXPECT_TRUE(settings().modeDVD);
  EXPECT_EQ(settings().nbVobs, 3);
  // After the choice the parts on disk must be numbered without a gap: a third exists and a fourth
  // does not, in step with nbVobs.
  EXPECT_TRUE(fs::exists(dir + "/VTS_01_3.VOB"));
  EXPECT_FALSE(fs::exists(dir + "/VTS_01_4.VOB"));
  EXPECT_EQ(settings().Edit2, dir + "/Holiday 2006_PocketPC.avi");
  EXPECT_EQ(controls().Edit5, settings().Edit2);
  EXPECT_EQ(controls().Label14.text, "Duration : 00:00:03");
}

}  // namespace
}  // namespace velmora
