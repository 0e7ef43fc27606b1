// Source and destination selection on the main window's model, with a fake
// interpreter that writes captured player and listing outputs, and fake
// dialogs that answer with prepared files.

#include "media/SourceSelection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "app/SilentMainModelHost.h"
#include "core/LangTexts.h"
#include "media/CaseBlindFiles.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeScriptRunner.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Takes the window's place and keeps each list of streams it is offered. The list is stored before
// the hook runs, so a test can both check what was offered and use the hook to act in the middle
// of a handling.
class FakeHost final : public SourceSelectionHost {
 public:
  void openAudioStreamChooser(const Strings& streams) override {
    choosers.push_back(streams);
    if (onChooser) onChooser();
  }

  std::function<void()> onChooser;
  std::vector<Strings> choosers;
};

// The save dialogs opened, as "folder|proposed name|default extension".
Strings saveDialogs(const test::FakeDialogs& dialogs) {
  // Joins the three fields of a dialog into one string, so that a single comparison covers them
  // all. An empty folder shows as a leading bar, as in "|Movie_PocketPC.avi|avi".
  Strings shown;
  for (const FileDialogSpec& d : dialogs.saveDialogs)
    shown.push_back(d.folder + "|" + d.fileName + "|" + d.defaultExtension);
  return shown;
}

// Builds a player log for a readable film with one audio stream. The extra lines come last on
// purpose: a repeated key such as ID_AUDIO_NCH=1 follows the valid ID_AUDIO_NCH=2 and the tests
// expect the later value to count, while a further ID_AUDIO_ID line adds a stream.
std::string videoLog(int width, int height, const std::string& extra = "") {
  return "ID_VIDEO_FORMAT=XVID\nID_VIDEO_WIDTH=" + std::to_string(width) +
         "\nID_VIDEO_HEIGHT=" + std::to_string(height) +
         "\nID_VIDEO_FPS=23.976\nID_AUDIO_ID=0\nID_AUDIO_CODEC=mp3\nID_AUDIO_RATE=48000\n"
         "ID_AUDIO_NCH=2\nID_LENGTH=3725.50\n" +
         extra;
}

// The length given here, 10 seconds, differs on purpose from the 120 seconds the listing adds up
// to, so a test can tell which of the two a duration came from. The audio ids 128 and 129 match
// the ones in the listing.
constexpr const char* kDvdLog =
    "ID_VIDEO_FORMAT=0x10000002\nID_VIDEO_WIDTH=720\nID_VIDEO_HEIGHT=576\nID_AUDIO_ID=128\n"
    "ID_AUDIO_ID=129\nID_LENGTH=10.00\n";
// The first number after PGC is the chain's own, and the time follows it: 00:01:40 is 100 seconds
// and 00:00:20 is 20, which makes 120 seconds together.
constexpr const char* kDvdListing =
    "Video: MPEG-2,720x576,PAL,16:9\nAudio: AC3,48000 Hz,2 ch,128,en\n"
    "Audio: DTS,48000 Hz,6 ch,129,fr\nSubtitle: 0,de\nDuration: PGC 1:00:01:40\n"
    "Duration: PGC 2:00:00:20\n";

// Drives a real SourceSelection on a real MainModel with only the edges faked. A test prepares
// files and their logs in runner_, queues the dialog answers, calls the selection, and then reads
// the outcome from the model, the dialogs and the runner's counters. Because launcher_ is
// synchronous, a handling has ended by the time the call that began it returns.
class SourceSelectionTest : public ::testing::Test {
 protected:
  // Runs after the member initialisers below, so workDir_ already exists. The two programs are
  // executable files with nothing but a shebang line; the answers the tests rely on come from
  // runner_.
  SourceSelectionTest() {
    for (const char* program : {"mplayer", "vstrip"}) {
      test::writeFile(workDir_ + "/" + program, "#!/bin/sh\n");
      ::chmod((workDir_ + "/" + program).c_str(), 0755);
    }
    // The expectations in most tests rest on this device: outputs named "_PocketPC.avi" and a
    // picture that fits in 320x240.
    model_.setDevice("PDA");
    model_.MAJDevice();
  }

  // A source file (any content: the fake player decides what it is).
  std::string source(const std::string& name, const std::string& log = videoLog(640, 480)) {
    // The log is filed under the bare file name, not the path, so two files of the same name in
    // different folders would share one log. Calling this again with the same name replaces both
    // the file and its log.
    const std::string path = sources_ + "/" + name;
    test::writeFile(path, "data of " + name);
    runner_.logs[name] = log;
    return path;
  }

  void browse(const Strings& files) {
    // The answer has to be queued before the click, because the click opens the dialog at once.
    // With no answer queued the dialog counts as cancelled.
    dialogs_.openFilesAnswers.push_back(files);
    selection_.Button1Click();
  }

  // A title set folder: the IFO and the given parts, each holding its number.
  std::string titleSet(const std::vector<int>& parts, const std::string& number = "01") {
    // Each call makes a fresh folder, so parts renumbered by one test case cannot affect the next.
    const std::string dir = test::makeTempDir("VIDEO_TS");
    test::writeFile(dir + "/VTS_" + number + "_0.IFO", "ifo");
    for (int part : parts) {
      const std::string name = "VTS_" + number + "_" + std::to_string(part) + ".VOB";
      // The number in the content stays with the file when it is renamed, which is how the tests
      // see which part ended up under which name.
      test::writeFile(dir + "/" + name, "part " + std::to_string(part));
      runner_.logs[name] = kDvdLog;
    }
    // This overwrites any listing set earlier, so a test that needs another one must set it after
    // calling titleSet.
    runner_.listing = kDvdListing;
    return dir;
  }

  // The synchronous launcher ends the handling before the call returns.
  Status setSource(const std::string& path) {
    // Stays empty until the callback runs, which tells a handling that never ended apart from one
    // that failed. The callback may hold a reference to this local only because it runs before
    // setEdit1 returns; with a launcher that waits, the reference would outlive the function.
    std::optional<Status> outcome;
    selection_.setEdit1(path, [&](Status ended) { outcome = std::move(ended); });
    EXPECT_TRUE(outcome.has_value()) << "the handling did not end";
    // The expectation above does not leave the function, so a missing outcome still needs a value
    // to return; a failure keeps the calling test from passing by chance.
    return outcome ? std::move(*outcome) : Status(fail("still running"));
  }
  // Runs the handling for whatever Edit1 holds now. It is meant for tests that write the setting
  // directly, which setSource cannot cover because it brings in a text of its own.
  Status rehandle() {
    std::optional<Status> outcome;
    selection_.Edit1Change([&](Status ended) { outcome = std::move(ended); });
    EXPECT_TRUE(outcome.has_value()) << "the handling did not end";
    return outcome ? std::move(*outcome) : Status(fail("still running"));
  }
  bool open(const std::string& path) {
    std::optional<bool> read;
    selection_.openSource(path, [&](bool ok) { read = ok; });
    EXPECT_TRUE(read.has_value()) << "the handling did not end";
    return read.value_or(false);
  }

  const JobSettings& settings() const { return model_.settings(); }
  const MainWindowControls& controls() const { return model_.controls(); }

  // The order of these members matters. They are built from top to bottom and the later ones take
  // references to the earlier ones, so selection_ must come last: it is then built when all it
  // refers to exists, and destroyed before any of it.
  std::string workDir_ = test::makeTempDir("work");
  std::string sources_ = test::makeTempDir("films");
  MemoryStore store_;
  SilentMainModelHost modelHost_;
  test::FakeDialogs dialogs_;
  MainModel model_{store_, modelHost_, dialogs_};
  test::FakeScriptRunner runner_;
  SynchronousScriptLauncher launcher_{runner_};
  FakeHost host_;
  SourceSelection selection_{model_, launcher_, workDir_ + "/", host_, dialogs_};
};

// ---- Source browse ----------------------------------------------------------

TEST_F(SourceSelectionTest, BrowseIdentifiesTheSourceAndProposesItsOutput) {
  const std::string movie = source("Movie.mpg");
  browse({movie});

  ASSERT_EQ(dialogs_.openSeveralDialogs.size(), 1u);
  EXPECT_EQ(dialogs_.openSeveralDialogs[0].filter, SourceSelection::kVideoFileFilter);
  EXPECT_EQ(settings().Edit1, movie);
  EXPECT_EQ(settings().ListBox5, Strings{movie});
  EXPECT_EQ(controls().Edit4, movie);
  EXPECT_EQ(settings().Edit2, sources_ + "/Movie_PocketPC.avi");
  EXPECT_EQ(settings().ListBox6, Strings{sources_ + "/Movie_PocketPC.avi"});
  EXPECT_EQ(controls().Edit5, sources_ + "/Movie_PocketPC.avi");
  // The 640x480 source is halved to fit the device's 320x240. The dimensions are kept as text,
  // while the crop values below hold the same numbers as integers.
  EXPECT_EQ(settings().VidL, "320");
  EXPECT_EQ(settings().VidH, "240");
  EXPECT_EQ(settings().Crop1, 320);
  EXPECT_EQ(settings().Crop2, 240);
  EXPECT_EQ(controls().Label7.text, "Output dimensions : 320x240");
  // The log says 3725.50 seconds. That is 3600 + 120 + 5, shown as 01:02:05, and the half second
  // is dropped, so the value in milliseconds below is 3725000 and not 3725500.
  EXPECT_EQ(controls().Label14.text, "Duration : 01:02:05");
  EXPECT_EQ(settings().Vidsize, 3725000);
  EXPECT_EQ(settings().Framerate, "23.976");
  EXPECT_EQ(settings().FourCC, "XVID");
  // With no subtitle file and no cut these options hold a single space, not an empty string, so
  // code that tests them for emptiness would take them as set.
  EXPECT_EQ(settings().sub, " ");
  EXPECT_EQ(settings().Coup1, " ");
  EXPECT_FALSE(settings().modeDVD);
  EXPECT_FALSE(selection_.state().Lockage);
  EXPECT_TRUE(model_.controls().dxButton11.enabled);
  EXPECT_EQ(model_.VidInfo().dsMediaVideoWidth, "640");
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(SourceSelectionTest, SeveralSourcesGetOneDestinationEachInTheFirstOnesFolder) {
  const std::string first = source("first.mpg");
  // source() writes into sources_ only, so the file in the second folder and its log are set up by
  // hand. The upper-case extension also checks that the proposed name replaces it with ".avi".
  const std::string other = test::makeTempDir("other") + "/Second.MP4";
  test::writeFile(other, "x");
  runner_.logs["Second.MP4"] = videoLog(176, 144);
  browse({first, other});

  EXPECT_EQ(settings().Edit1, first);
  EXPECT_EQ(runner_.identifications, 2);  // each source for its own picture
  EXPECT_EQ(controls().Edit4, first + " ; " + other);
  // Both names lie in sources_, the first file's folder, although the second file comes from
  // elsewhere.
  const Strings expected = {sources_ + "/first_PocketPC.avi", sources_ + "/Second_PocketPC.avi"};
  EXPECT_EQ(settings().ListBox6, expected);
  EXPECT_EQ(controls().Edit5, expected[0] + " ; " + expected[1]);
  // The size is asserted first because the lines below index the list. Entry 0 must agree with the
  // settings, which show the first source.
  ASSERT_EQ(settings().sourceValues.size(), 2u);
  EXPECT_EQ(settings().sourceValues[0].VidL, settings().VidL);
  EXPECT_EQ(settings().sourceValues[1].VidL, "176");  // never enlarged
  EXPECT_EQ(settings().sourceValues[1].VidH, "144");
}

// A further source that cannot be read leaves nothing selected, as a bad
// first one does.
TEST_F(SourceSelectionTest, AnUnreadableFurtherSourceIsRefused) {
  const std::string first = source("first.mpg");
  // The log holds no ID_ line at all, so the player ran but described no video. The first source
  // was read without trouble, and still neither of the two stays selected.
  const std::string other = source("letter.avi", "not a player's answer");
  browse({first, other});

  EXPECT_TRUE(settings().Edit1.empty());
  EXPECT_TRUE(settings().ListBox5.empty());
  EXPECT_TRUE(settings().sourceValues.empty());
  ASSERT_FALSE(dialogs_.errors.empty());
  EXPECT_NE(dialogs_.errors.back().find("letter.avi"), std::string::npos) << dialogs_.errors.back();
}

TEST_F(SourceSelectionTest, ExistingOutputIsOnlyAWarning) {
  struct Case {
    const char* device;
    const char* existing;  // "" = nothing there
    bool warned;
  };
  const Case cases[] = {
      {"PDA", "", false},
      {"PDA", "clip_PocketPC.avi", true},
      {"PDA", "CLIP_POCKETPC.AVI", true},  // the same name for a case-blind player
      // The container step leaves the name the output was given.
      {"Archos AV400/PMA400 series", "clip_Archos.avi", true},
      {"Archos AV400/PMA400 series", "clip_Archos_.avi", false},
      {"Archos AV400/PMA400 series", "clip_Archos.avi.part", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " / " + c.existing);
    dialogs_.messages.clear();
    // Outputs left by the case before would cause a warning of their own, so the folder is emptied
    // for each case. The source is written again afterwards, since it goes with the rest.
    fs::remove_all(sources_);
    fs::create_directories(sources_);
    const std::string clip = source("clip.avi");
    // An empty string starts with its terminating zero, so the first character is enough to skip
    // the case where nothing exists.
    if (*c.existing) test::writeFile(sources_ + "/" + c.existing, "old output");
    // The device has to be set before the browse, because the output name, and with it the file
    // looked for, is made during the browse: "clip_PocketPC.avi" for one device, "clip_Archos.avi"
    // for the other.
    model_.setDevice(c.device);
    browse({clip});
    EXPECT_EQ(dialogs_.messages.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(dialogs_.messages[0], Lang("Lang_ExistingFile"));
    }
    EXPECT_EQ(settings().ListBox5, Strings{clip});  // the choice stands
    EXPECT_FALSE(settings().Edit2.empty());
  }
}

TEST_F(SourceSelectionTest, CancelledBrowseChangesNothing) {
  const std::string movie = source("Movie.mpg");
  browse({movie});
  // A copy, not a reference: settings() gives access to the live settings, and comparing those
  // with themselves would pass whatever the second click did.
  const JobSettings before = settings();
  selection_.Button1Click();  // no choice queued: the dialog is cancelled
  EXPECT_EQ(settings().Edit1, before.Edit1);
  EXPECT_EQ(settings().Edit2, before.Edit2);
  EXPECT_EQ(settings().ListBox5, before.ListBox5);
}

TEST_F(SourceSelectionTest, UnreadableSourcesAreReportedAndLeaveNothingSelected) {
  struct Case {
    const char* why;
    std::string log;
    const char* reason;  // part of the error box text
  };
  // In the last two cases the bad line is appended to an otherwise good log, so the refusal can
  // only come from that one value. The reason looked for is the value itself, which the error text
  // must quote.
  const Case cases[] = {
      {"not a video", "", "found no video"},
      {"number that is not one", videoLog(640, 480, "ID_VIDEO_BITRATE=fast\n"), "fast"},
      {"size that is not one", videoLog(640, 480, "ID_VIDEO_WIDTH=wide\n"), "wide"},
  };
  const std::string good = source("good.mpg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    dialogs_.messages.clear();
    dialogs_.errors.clear();
    // A good source is chosen first in every case. The fields checked further down are then known
    // to have been filled, so finding them empty shows that the failure cleared them.
    browse({good});
    ASSERT_FALSE(settings().Edit1.empty());
    browse({source("bad.avi", c.log)});

    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_NE(dialogs_.errors[0].find(c.reason), std::string::npos) << dialogs_.errors[0];
    // A failed browse speaks twice: an error box with the exact reason, and one plain message that
    // the source was not recognised.
    EXPECT_EQ(dialogs_.messages, Strings{SourceSelection::kNotRecognized});
    EXPECT_TRUE(settings().Edit1.empty());
    EXPECT_TRUE(settings().Edit2.empty());
    EXPECT_TRUE(settings().ListBox5.empty());
    EXPECT_TRUE(settings().ListBox6.empty());
    EXPECT_TRUE(controls().Edit4.empty());
    EXPECT_TRUE(controls().Edit5.empty());

    // The model stays usable: the next source goes through.
    dialogs_.messages.clear();
    browse({good});
    EXPECT_EQ(settings().Edit2, sources_ + "/good_PocketPC.avi");
    EXPECT_FALSE(selection_.state().Lockage);
    EXPECT_TRUE(dialogs_.messages.empty());
  }
}

TEST_F(SourceSelectionTest, MissingSourceFileIsReported) {
  browse({sources_ + "/gone.mpg"});
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_NE(dialogs_.errors[0].find("does not exist"), std::string::npos);
  EXPECT_EQ(dialogs_.messages, Strings{SourceSelection::kNotRecognized});
}

// The player would read all of it (80 s for 30 GB) and call it a DV video.
TEST_F(SourceSelectionTest, AZeroFilledFileIsRefusedWithoutAskingThePlayer) {
  const std::string zeros = sources_ + "/download.avi";
  // The constructor with a count keeps all 200000 zero bytes; a string literal would end at the
  // first one.
  test::writeFile(zeros, std::string(200000, '\0'));
  // A plausible answer stands ready for this file. If the zero check were lost, the player would
  // be asked and the identification count below would no longer be 0.
  runner_.logs["download.avi"] = "ID_VIDEO_FORMAT=DVSD\nID_VIDEO_WIDTH=720\nID_EXIT=EOF\n";
  browse({zeros});
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_EQ(dialogs_.errors[0], "\"" + zeros + "\": " + Lang("Lang_ZeroFilledFile"));
  EXPECT_EQ(dialogs_.messages, Strings{SourceSelection::kNotRecognized});
  EXPECT_EQ(runner_.identifications, 0);
  EXPECT_TRUE(settings().Edit1.empty());
}

TEST_F(SourceSelectionTest, SubtitleFileBesideTheSourceIsOffered) {
  const std::string movie = source("Movie.mpg");
  // The subtitle file shares the film's base name but has its extension in capitals, so the search
  // has to ignore letter case. The path offered must keep the file's real spelling, as the option
  // text below shows.
  test::writeFile(sources_ + "/Movie.SRT", "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
  dialogs_.yes = false;
  browse({movie});
  ASSERT_EQ(dialogs_.questions, Strings{Lang("Lang_SubtitleDetected")});
  EXPECT_EQ(settings().sub, " ");  // answered No

  dialogs_.yes = true;
  // The same file is chosen a second time and is handled again, question included. This differs
  // from setEdit1, where an unchanged text starts nothing.
  browse({movie});
  EXPECT_EQ(settings().sub, " -sub \"" + sources_ + "/Movie.SRT\" ");
  EXPECT_EQ(model_.controls().dxButton21.hint, sources_ + "/Movie.SRT");

  // A new source forgets the choice.
  browse({source("Other.mpg")});
  EXPECT_EQ(settings().sub, " ");
  EXPECT_EQ(model_.controls().dxButton21.hint, Lang("Lang_ChooseSubtitles"));
}

// ---- Source-change handling -------------------------------------------------

TEST_F(SourceSelectionTest, FailedHandlingKeepsLockageUntilTheNextChange) {
  // The bad length follows the valid one in the log, so the handling gets as far as reading the
  // player's answer before it fails.
  const std::string bad = source("bad.avi", videoLog(640, 480, "ID_LENGTH=long\n"));
  EXPECT_FALSE(setSource(bad).ok());
  // Lockage stays set after a failure and is cleared by the next handling that succeeds, so it
  // does not mean that a run is still going on.
  EXPECT_TRUE(selection_.state().Lockage);
  EXPECT_EQ(dialogs_.errors.size(), 1u);

  EXPECT_TRUE(setSource(source("good.avi")).ok());
  EXPECT_FALSE(selection_.state().Lockage);
  // Setting the same text again is no change: nothing runs.
  EXPECT_TRUE(setSource(settings().Edit1).ok());
  // One identification for the bad file and one for the good one; the third call, with unchanged
  // text, adds none but still reports success to its caller.
  EXPECT_EQ(runner_.identifications, 2);
}

TEST_F(SourceSelectionTest, AChangeDuringTheHandlingRunsAfterIt) {
  // The second audio id is what opens the chooser. Only stream 1 has a language line, so the
  // entries become "Stream 0" and "Stream 1: fre".
  const std::string twoStreams =
      source("two.mkv", videoLog(640, 480, "ID_AUDIO_ID=1\nID_AID_1_LANG=fre\n"));
  const std::string next = source("next.avi", videoLog(176, 144));
  host_.onChooser = [&] {
    host_.onChooser = nullptr;
    selection_.setEdit1(next);  // queued, not nested
  };
  EXPECT_TRUE(setSource(twoStreams).ok());

  // The chooser opened once, for the first source; the queued one has a single audio stream and
  // needs no choice. Its picture of 176x144 already fits the device and is kept as it is.
  ASSERT_EQ(host_.choosers.size(), 1u);
  EXPECT_EQ(host_.choosers[0], (Strings{"Stream 0", "Stream 1: fre"}));
  EXPECT_EQ(runner_.identifications, 2);
  EXPECT_EQ(settings().Edit1, next);
  EXPECT_EQ(settings().VidL + "x" + settings().VidH, "176x144");
  EXPECT_FALSE(selection_.state().Lockage);
}

TEST_F(SourceSelectionTest, EmptiedSourceClearsTheSourceFields) {
  browse({source("Movie.mpg")});
  // Writing the setting directly starts no handling, so the test has to call for it on the next
  // line.
  model_.edit().settings().Edit1.clear();  // as adding a job does
  // An empty source is a normal state and not an error. The handling succeeds without asking the
  // player, which is why the count at the end is still the one from the browse.
  EXPECT_TRUE(rehandle().ok());
  EXPECT_TRUE(controls().Edit4.empty());
  EXPECT_TRUE(settings().ListBox5.empty());
  EXPECT_EQ(settings().Vidsize, 0);
  EXPECT_EQ(settings().nb_audio, "0");
  EXPECT_EQ(controls().Label14.text, "Duration : 01:02:05");  // the record stays
  EXPECT_EQ(runner_.identifications, 1);
}

// The model empties the boxes itself after adding a job and on a device
// choice; the handling must run then too, or the next job would mix the old
// source's lists, labels and streams in.
TEST_F(SourceSelectionTest, TheModelsOwnEmptyingRunsTheHandling) {
  // Parts 1 and 2 have no gap, so nothing is renamed and the same folder can be browsed again for
  // the second case.
  const std::string dir = titleSet({1, 2});
  const std::vector<std::pair<const char*, std::function<void()>>> emptyings = {
      {"add to the list",
       [this] {
         // Replaces the question about free space with a fixed answer, so that adding the job does
         // not depend on the machine's disk. The assertion after it leaves only this lambda; the
         // checks in the loop still run.
         model_.setFreeSpaceFunction([](const std::string&) { return 1'000'000LL; });
         ASSERT_TRUE(model_.dxButton3Click());
       }},
      {"device choice", [this] { model_.chooseDevice("PC"); }},
  };
  for (const auto& [what, emptying] : emptyings) {
    SCOPED_TRACE(what);
    browse({dir + "/VTS_01_1.VOB"});
    // These three lines make sure the browse left the values of a title set behind. Without them
    // the checks after the emptying could pass on values that were never set.
    ASSERT_TRUE(settings().modeDVD);
    ASSERT_FALSE(model_.dvdSubtitles().empty());
    ASSERT_FALSE(controls().dxButton11.enabled);
    // A title set offers no subtitle file here, so a chosen one is planted by hand to show that
    // the handling resets the hint.
    model_.edit().controls().dxButton21.hint = "/films/chosen.srt";
    int notifications = 0;
    // The listener is attached after the browse, so it counts only what the emptying announces. It
    // is removed straight after, because it refers to a counter that ends with this round of the
    // loop.
    const int id = model_.addListener([&](unsigned) { ++notifications; });
    emptying();
    model_.removeListener(id);

    EXPECT_TRUE(settings().Edit1.empty());
    EXPECT_TRUE(controls().Edit4.empty());
    EXPECT_TRUE(controls().Edit5.empty());
    EXPECT_TRUE(model_.dvdSubtitles().empty());
    EXPECT_TRUE(controls().dxButton11.enabled);
    EXPECT_EQ(controls().dxButton21.hint, Lang("Lang_ChooseSubtitles"));
    EXPECT_EQ(settings().Vidsize, 0);
    // The model's own change and the handling it sets off must reach listeners as one
    // notification, so the window never draws a half-emptied state.
    EXPECT_EQ(notifications, 1);
  }
}

TEST_F(SourceSelectionTest, ASelectionGoneNoLongerHandlesTheModelsBoxes) {
  // A model of its own, because the fixture's selection_ is attached to model_ and would go on
  // handling that one.
  MainModel model(store_, modelHost_, dialogs_);
  {
    SourceSelection selection(model, launcher_, workDir_ + "/", host_, dialogs_);
    model.edit().settings().Edit1 = "/films/a.mpg";
    model.edit().controls().Edit4 = "/films/a.mpg";
  }
  model.chooseDevice("PC");  // would call into the destroyed selection
  // The model empties Edit1 by itself, but clearing Edit4 is the work of the selection's handling.
  // Edit4 keeping its text therefore shows that no handling ran.
  EXPECT_TRUE(model.settings().Edit1.empty());
  EXPECT_EQ(model.controls().Edit4, "/films/a.mpg");
}

TEST_F(SourceSelectionTest, EachHandlingNotifiesOnce) {
  const std::string movie = source("Movie.mpg", videoLog(640, 480, "ID_AUDIO_ID=1\n"));
  std::vector<unsigned> notifications;
  model_.addListener([&](unsigned changes) { notifications.push_back(changes); });
  browse({movie});
  // Two audio streams also bring up the chooser, and even so the whole browse is announced in a
  // single notification.
  EXPECT_EQ(notifications.size(), 1u);
  EXPECT_EQ(model_.audioStreams(), (Strings{"Stream 0", "Stream 1"}));

  notifications.clear();
  EXPECT_TRUE(setSource(source("Other.mpg")).ok());
  // Compares the count and the content together: exactly one notification, carrying that flag and
  // no other. The stream list below is replaced, not added to, since this source has one stream.
  EXPECT_EQ(notifications, std::vector<unsigned>{kControlsChanged});
  EXPECT_EQ(model_.audioStreams(), Strings{"Stream 0"});
}

TEST_F(SourceSelectionTest, TheDurationLabelBorrowsTheInformationWindowsCaption) {
  selection_.setDurationCaption("Dauer :");
  EXPECT_EQ(controls().durationLabel, "Dauer :");
  browse({source("Movie.mpg")});
  EXPECT_EQ(controls().Label14.text, "Dauer : 01:02:05");
}

TEST_F(SourceSelectionTest, PoorSourceAudioLowersTheAudioSettings) {
  // The extra lines override the 2 channels and 48000 Hz that videoLog gives. The device's
  // settings are lowered by the source's poor audio, without any choice by the user.
  browse({source("mono.avi", videoLog(640, 480, "ID_AUDIO_NCH=1\nID_AUDIO_RATE=44100\n"))});
  EXPECT_EQ(model_.slider(Slider::ScrollBar4).position, 2);
  browse({source("low.avi", videoLog(640, 480, "ID_AUDIO_RATE=11025\n"))});
  EXPECT_EQ(model_.slider(Slider::ScrollBar4).position, 1);
  EXPECT_EQ(model_.slider(Slider::ScrollBar9).position, 7);
}

// ---- DVD title sets ---------------------------------------------------------

TEST_F(SourceSelectionTest, TitleSetFromAnyPartWithItsGapClosed) {
  // Part 3 is missing, so 4 has to become 3 and then 5 become 4. The order matters: moving 5 first
  // would meet the old part 4, and a move does not replace an existing file.
  const std::string dir = titleSet({1, 2, 4, 5});
  browse({dir + "/VTS_01_4.VOB"});

  // Whichever part is picked, the source becomes part 1, and the lists hold that part alone for
  // the whole set.
  EXPECT_EQ(settings().Edit1, dir + "/VTS_01_1.VOB");
  EXPECT_EQ(settings().ListBox5, Strings{dir + "/VTS_01_1.VOB"});
  EXPECT_TRUE(settings().modeDVD);
  EXPECT_EQ(settings().nbVobs, 4);
  EXPECT_EQ(settings().fich_vob, dir + "/VTS_01");
  EXPECT_EQ(test::readFile(dir + "/VTS_01_3.VOB"), "part 4");
  EXPECT_EQ(test::readFile(dir + "/VTS_01_4.VOB"), "part 5");
  EXPECT_FALSE(test::fileExists(dir + "/VTS_01_5.VOB"));
  EXPECT_FALSE(model_.controls().dxButton11.enabled);
  EXPECT_EQ(model_.slider(Slider::ScrollBar5).position, 36);

  // The listing: the IFO file read, durations added, DTS never attached.
  EXPECT_NE(runner_.listingScript.find("-i'" + dir + "/VTS_01_0.IFO'"), std::string::npos)
      << runner_.listingScript;
  // 100 and 20 seconds from the two duration lines give 120000 ms. The player's log says 10
  // seconds, so this shows that the listing wins.
  EXPECT_EQ(settings().Vidsize, 120000);
  EXPECT_EQ(controls().Label14.text, "Duration : 00:02:00");
  EXPECT_EQ(model_.audioStreams(), (Strings{"Stream 128 (AC3)", "Stream 129"}));
  EXPECT_EQ(model_.dvdSubtitles(), Strings{"0,de"});
  EXPECT_EQ(model_.VidInfo().dsMediaVideoComp, "MPEG-2");
  // Without an information file the destination follows the first part.
  EXPECT_EQ(settings().Edit2, dir + "/VTS_01_1_PocketPC.avi");
  EXPECT_EQ(controls().Edit5, settings().Edit2);
}

TEST_F(SourceSelectionTest, RenumberingNeverReplacesAnExistingFile) {
  const std::string dir = titleSet({1, 2, 4});
  // Something already holds the name part 4 would move to.
  ASSERT_EQ(::symlink("elsewhere", (dir + "/VTS_01_3.VOB").c_str()), 0);
  browse({dir + "/VTS_01_1.VOB"});

  EXPECT_EQ(test::readFile(dir + "/VTS_01_4.VOB"), "part 4");
  EXPECT_TRUE(fs::is_symlink(dir + "/VTS_01_3.VOB"));
  EXPECT_EQ(settings().nbVobs, 2);  // the job reads only the parts that follow on
  EXPECT_TRUE(settings().modeDVD);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].find("VTS_01_4.VOB"), std::string::npos);
}

TEST_F(SourceSelectionTest, MoveWithoutReplacingRefusesNamesDifferingOnlyInCase) {
  const std::string dir = test::makeTempDir("move");
  test::writeFile(dir + "/a.vob", "a");
  test::writeFile(dir + "/B.VOB", "b");
  // On a file system that tells letter case apart, "b.vob" is free and a plain rename would
  // succeed. It is refused because the two names would be the same to a case-blind reader; "c.vob"
  // has no such twin and goes through.
  EXPECT_FALSE(moveWithoutReplacing(dir + "/a.vob", dir + "/b.vob").ok());
  EXPECT_EQ(test::readFile(dir + "/B.VOB"), "b");
  EXPECT_TRUE(moveWithoutReplacing(dir + "/a.vob", dir + "/c.vob").ok());
  EXPECT_EQ(test::readFile(dir + "/c.vob"), "a");
}

TEST_F(SourceSelectionTest, InformationFileNamesTheOutputAndGivesTheDuration) {
  const std::string dir = titleSet({1, 2, 3});
  test::writeFile(dir + "/vts_01_INFO.txt",
                  "l1\r\nl2\r\nl3\r\nl4\r\nName: My Film\r\nl6\r\nFrames: 2500\r\n");
  // Set after titleSet, which would otherwise put the usual listing back. Without duration lines
  // the frame count is what is left to work the length out from.
  runner_.listing = "Video: MPEG-2,720x576,PAL,4:3\n";  // no duration lines
  browse({dir + "/VTS_01_1.VOB"});

  EXPECT_EQ(settings().fich_vob, dir + "/VTS_01");  // the parts' own letter case
  EXPECT_EQ(settings().nbVobs, 3);
  EXPECT_EQ(settings().Vidsize, 100000);  // 2500 frames at 25 per second
  EXPECT_EQ(settings().Edit2, dir + "/My Film_PocketPC.avi");
  EXPECT_EQ(controls().Edit5, settings().Edit2);
}

TEST_F(SourceSelectionTest, HighestNumberedInformationFileChoosesTheTitleSet) {
  const std::string dir = titleSet({1, 2});
  // The second set has three parts and the first has two, so nbVobs alone tells which one was
  // chosen.
  for (int part : {1, 2, 3}) test::writeFile(dir + "/VTS_02_" + std::to_string(part) + ".VOB", "");
  const std::string info = "1\n2\n3\n4\nName: ../../escape\n6\nFrames: 25\n";
  test::writeFile(dir + "/VTS_01_INFO.TXT", info);
  test::writeFile(dir + "/vts_02_info.txt", info);
  browse({dir + "/VTS_01_1.VOB"});

  // Part 1 of set 01 was picked, yet set 02 is used, because its information file has the higher
  // number.
  EXPECT_EQ(settings().fich_vob, dir + "/VTS_02");
  EXPECT_EQ(settings().nbVobs, 3);
  // The title's name cannot take the output out of the title set's folder.
  EXPECT_EQ(settings().Edit2, dir + "/.._.._escape_PocketPC.avi");
}

TEST_F(SourceSelectionTest, NotTitleSets) {
  // Only part 1: an ordinary source, cut allowed.
  std::string dir = titleSet({1});
  browse({dir + "/VTS_01_1.VOB"});
  EXPECT_FALSE(settings().modeDVD);
  EXPECT_EQ(settings().nbVobs, 1);
  EXPECT_TRUE(model_.controls().dxButton11.enabled);

  // A first part without its IFO file: no listing, no title set.
  dir = titleSet({1, 2});
  fs::remove(dir + "/VTS_01_0.IFO");
  // Remembered here so that the check below covers the second browse alone, whatever the first one
  // ran.
  const int listings = runner_.listings;
  browse({dir + "/VTS_01_1.VOB"});
  EXPECT_FALSE(settings().modeDVD);
  EXPECT_EQ(runner_.listings, listings);
  EXPECT_EQ(settings().Edit2, dir + "/VTS_01_1_PocketPC.avi");
}

TEST_F(SourceSelectionTest, BadTitleSetDescriptionsAreReported) {
  struct Case {
    const char* why;
    std::function<void(const std::string& dir)> arrange;
    const char* reason;
  };
  const Case cases[] = {
      {"short information file",
       [](const std::string& dir) { test::writeFile(dir + "/vts_01_INFO.txt", "Name: x\n"); },
       "fewer than 7 lines"},
      {"frames not a number",
       [](const std::string& dir) {
         test::writeFile(dir + "/vts_01_INFO.txt", "1\n2\n3\n4\nName: x\n6\nFrames: many\n");
       },
       "many"},
      {"nothing listed", [this](const std::string&) { runner_.writeListing = false; },
       "could not be listed"},
      {"duration not a number",
       [this](const std::string&) { runner_.listing = "Duration: PGC 1:x:0:1\n"; }, "Duration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    dialogs_.errors.clear();
    const std::string dir = titleSet({1, 2});
    runner_.writeListing = true;
    // The order of these steps matters. titleSet restores the listing but not writeListing, which
    // an earlier case switches off, so both have to be in their normal state before the case
    // spoils one thing.
    c.arrange(dir);
    browse({dir + "/VTS_01_1.VOB"});
    ASSERT_EQ(dialogs_.errors.size(), 1u);
    EXPECT_NE(dialogs_.errors[0].find(c.reason), std::string::npos) << dialogs_.errors[0];
    EXPECT_TRUE(settings().Edit1.empty());
    EXPECT_FALSE(settings().modeDVD);
  }
}

// ---- Destination ------------------------------------------------------------

TEST_F(SourceSelectionTest, DestinationBrowseMovesTheChapterFile) {
  browse({source("Movie.mpg")});
  // The extension is in capitals and is still found; the moved file takes the new output's name
  // with a lower-case ".chap".
  test::writeFile(sources_ + "/Movie_PocketPC.CHAP", "chapters");
  const std::string outDir = test::makeTempDir("out");
  dialogs_.saveAnswer = outDir + "/New name.avi";
  selection_.dxButton2Click();

  // No destination has been chosen yet, so the first dialog gets an empty folder and only the
  // proposed name.
  EXPECT_EQ(saveDialogs(dialogs_), Strings{"|Movie_PocketPC.avi|avi"});
  EXPECT_EQ(settings().Edit2, outDir + "/New name.avi");
  EXPECT_EQ(selection_.state().Repertoire_sortie, outDir);
  EXPECT_EQ(settings().ListBox6, Strings{outDir + "/New name.avi"});
  EXPECT_EQ(controls().Edit5, outDir + "/New name.avi");
  EXPECT_EQ(test::readFile(outDir + "/New name.chap"), "chapters");
  EXPECT_FALSE(test::fileExists(sources_ + "/Movie_PocketPC.CHAP"));

  // The next dialog opens where the last destination went.
  dialogs_.saveAnswer.reset();
  selection_.dxButton2Click();
  EXPECT_EQ(saveDialogs(dialogs_).back(), outDir + "|New name.avi|avi");
  EXPECT_EQ(settings().Edit2, outDir + "/New name.avi");  // cancelled: unchanged
}

TEST_F(SourceSelectionTest, ChapterMoveNeverReplacesAndNeverMovesTheVideo) {
  browse({source("Movie.mpg")});
  const std::string outDir = test::makeTempDir("out");
  test::writeFile(sources_ + "/Movie_PocketPC.chap", "old chapters");
  // A chapter file already has the name the move would need. Both files must keep their content,
  // and the user is told with one message.
  test::writeFile(outDir + "/taken.chap", "other chapters");
  dialogs_.saveAnswer = outDir + "/taken.avi";
  selection_.dxButton2Click();
  EXPECT_EQ(test::readFile(outDir + "/taken.chap"), "other chapters");
  EXPECT_EQ(test::readFile(sources_ + "/Movie_PocketPC.chap"), "old chapters");
  ASSERT_EQ(dialogs_.messages.size(), 1u);

  // An output without ".avi" has no chapter file: the video itself stays.
  test::writeFile(outDir + "/video.mp4", "video");
  // Two steps are needed: the first makes video.mp4 the current output, the second leaves it.
  // Swapping ".avi" for ".chap" would change nothing in that name, so a careless move would carry
  // off the video itself.
  dialogs_.saveAnswer = outDir + "/video.mp4";
  selection_.dxButton2Click();
  dialogs_.saveAnswer = outDir + "/moved.avi";
  selection_.dxButton2Click();
  EXPECT_EQ(test::readFile(outDir + "/video.mp4"), "video");
}

TEST_F(SourceSelectionTest, DestinationBrowseWarnsAndRebuildsTheListForSeveralSources) {
  browse({source("a.mpg"), source("b.mpg")});
  const std::string outDir = test::makeTempDir("out");
  test::writeFile(outDir + "/picked.AVI", "old");
  dialogs_.saveAnswer = outDir + "/picked.avi";
  selection_.dxButton2Click();

  EXPECT_EQ(dialogs_.messages, Strings{Lang("Lang_ExistingFile")});
  EXPECT_EQ(dialogs_.messageTitles, Strings{"Attention !"});
  // With several sources the picked file name is not used. Only its folder is taken, and each
  // output is named after its own source.
  const Strings expected = {outDir + "/a_PocketPC.avi", outDir + "/b_PocketPC.avi"};
  EXPECT_EQ(settings().ListBox6, expected);
  EXPECT_EQ(controls().Edit5, expected[0] + " ; " + expected[1]);
}

TEST_F(SourceSelectionTest, ShortDestinationEmptiesTheDisplayedDestinations) {
  browse({source("Movie.mpg")});
  // Two characters are the shortest text that still counts as a destination; a single one empties
  // the displayed list.
  model_.edit().settings().Edit2 = "ab";
  selection_.Edit2Change();
  EXPECT_FALSE(controls().Edit5.empty());
  model_.edit().settings().Edit2 = "a";
  selection_.Edit2Change();
  EXPECT_TRUE(controls().Edit5.empty());
}

TEST_F(SourceSelectionTest, StartUpArgumentIsHandledLikeAChosenFile) {
  const std::string clip = source("Clip.mpg");
  EXPECT_TRUE(open(clip));
  EXPECT_EQ(settings().ListBox5, Strings{clip});
  EXPECT_EQ(controls().Edit4, clip);
  EXPECT_EQ(settings().Edit2, sources_ + "/Clip_PocketPC.avi");

  // An empty log makes the file unreadable. The caller learns it from the result, and the user
  // gets the same message as after a browse.
  EXPECT_FALSE(open(source("bad.avi", "")));
  EXPECT_EQ(dialogs_.messages.back(), SourceSelection::kNotRecognized);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Holds each script run until the test lets it end, as the window's
// background launcher does until the player has answered.
class DeferredLauncher final : public ScriptLauncher {
 public:
  explicit DeferredLauncher(IdentifyScriptRunner& runner) : runner_(runner) {}
  void start(const std::string& workDir, const std::string& scriptName, Done done) override {
    // Only stores the request. The script runs in finishOne, so the runner's logs are read at that
    // moment and its counters do not move before.
    pending_.push_back({workDir, scriptName, std::move(done)});
  }
  size_t pending() const { return pending_.size(); }
  // The oldest run ends now.
  void finishOne() {
    // The run is moved out and taken off the list before its callback is called, because that
    // callback may start the next run and so add to the same list. At least one run must be
    // pending, since front() on an empty vector is undefined.
    Run run = std::move(pending_.front());
    pending_.erase(pending_.begin());
    run.done(runner_.runScript(run.workDir, run.script));
  }

 private:
  struct Run {
    std::string workDir, script;
    Done done;
  };
  IdentifyScriptRunner& runner_;
  std::vector<Run> pending_;
};

// Adds a second selection on the same model, one whose player runs end when the test says so. The
// base fixture's selection_ still exists beside it.
class SourceSelectionWaitTest : public SourceSelectionTest {
 protected:
  DeferredLauncher deferred_{runner_};
  // Held by pointer so that a test can destroy the selection while a run is pending. It is
  // declared after deferred_, so on teardown it goes before the launcher it refers to.
  std::unique_ptr<SourceSelection> waiting_ =
      std::make_unique<SourceSelection>(model_, deferred_, workDir_ + "/", host_, dialogs_);
};

TEST_F(SourceSelectionWaitTest, TheBrowseReturnsWhileThePlayerRunsAndCompletesAfter) {
  const std::string movie = source("Movie.mpg", videoLog(640, 480));
  int announced = 0;
  model_.addListener([&](unsigned) { ++announced; });
  dialogs_.openFilesAnswers.push_back({movie});
  waiting_->Button1Click();

  // Nothing waits: the window shows the busy state and the new source.
  ASSERT_EQ(deferred_.pending(), 1u);
  EXPECT_TRUE(waiting_->busy());
  EXPECT_TRUE(waiting_->state().Lockage);
  EXPECT_EQ(settings().Edit1, movie);
  EXPECT_TRUE(settings().ListBox5.empty());
  EXPECT_GE(announced, 1);
  // No answer is queued here either, but a cancelled dialog would still have been recorded, so the
  // count of 1 shows that none was opened.
  waiting_->Button1Click();  // a second browse while busy does nothing
  EXPECT_EQ(dialogs_.openSeveralDialogs.size(), 1u);

  deferred_.finishOne();
  EXPECT_FALSE(waiting_->busy());
  EXPECT_FALSE(waiting_->state().Lockage);
  EXPECT_EQ(settings().ListBox5, Strings{movie});
  EXPECT_EQ(settings().Edit2, sources_ + "/Movie_PocketPC.avi");
  EXPECT_EQ(settings().VidL + "x" + settings().VidH, "320x240");
}

TEST_F(SourceSelectionWaitTest, AnAnswerForASourceGoneMeanwhileIsDropped) {
  const std::string first = source("first.avi", videoLog(640, 480));
  const std::string second = source("second.avi", videoLog(176, 144));
  std::vector<bool> outcomes;
  waiting_->setEdit1(first, [&](Status s) { outcomes.push_back(s.ok()); });
  // Arrives while the first source's run is pending. It starts no run of its own; the new text is
  // picked up once that run has ended.
  waiting_->setEdit1(second, [&](Status s) { outcomes.push_back(s.ok()); });
  deferred_.finishOne();  // the first source's answer: dropped, the second is asked
  // Still one pending run, but another one: the first has been taken off and the second source's
  // run added from within its callback.
  ASSERT_EQ(deferred_.pending(), 1u);
  EXPECT_TRUE(outcomes.empty());
  deferred_.finishOne();
  EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));  // both callers hear the last run
  EXPECT_EQ(settings().VidL + "x" + settings().VidH, "176x144");
  EXPECT_EQ(runner_.identifications, 2);
}

// The further sources of a multiple selection are identified one after the
// other, each once the player has answered for the one before; only then is
// the selection filled, each source with its own picture.
TEST_F(SourceSelectionWaitTest, SeveralSourcesAreIdentifiedOneAfterTheOther) {
  const Strings files = {source("wide.avi", videoLog(640, 360)),
                         source("tall.avi", videoLog(180, 320)),
                         source("small.avi", videoLog(176, 144))};
  dialogs_.openFilesAnswers.push_back(files);
  waiting_->Button1Click();
  // Two of the three answers are given here. After each of them the next run must be waiting and
  // the selection still locked and unfilled.
  for (int answered = 1; answered <= 2; ++answered) {
    deferred_.finishOne();
    ASSERT_EQ(deferred_.pending(), 1u) << "after answer " << answered;
    EXPECT_TRUE(waiting_->busy());
    EXPECT_TRUE(waiting_->state().Lockage);
    EXPECT_TRUE(settings().ListBox5.empty()) << "filled before every source was read";
  }
  deferred_.finishOne();
  EXPECT_FALSE(waiting_->busy());
  EXPECT_FALSE(waiting_->state().Lockage);
  EXPECT_EQ(settings().ListBox5, files);
  EXPECT_EQ(settings().ListBox6.size(), 3u);
  // 640x360 is halved to 320x180. 180x320 is limited by its height: 240 / 320 = 0.75 gives a width
  // of 135, which comes out as the even 134. 176x144 fits already and is kept.
  const std::vector<std::pair<std::string, std::string>> sizes = {
      {"320", "180"}, {"134", "240"}, {"176", "144"}};
  ASSERT_EQ(settings().sourceValues.size(), sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const SourceValues& values = settings().sourceValues[i];
    EXPECT_EQ(std::make_pair(values.VidL, values.VidH), sizes[i]) << files[i];
    EXPECT_EQ(values.Vidsize, 3725000) << files[i];
  }
}

// A source typed into the box while the further ones are identified wins:
// it is handled once the player is free, and the selection is dropped.
TEST_F(SourceSelectionWaitTest, ASourceTypedWhileFurtherSourcesAreReadWins) {
  const std::string typed = source("typed.avi", videoLog(176, 144));
  dialogs_.openFilesAnswers.push_back({source("one.avi"), source("two.avi")});
  waiting_->Button1Click();
  deferred_.finishOne();  // the first source: the second one's run starts
  std::optional<Status> outcome;
  waiting_->setEdit1(typed, [&](Status s) { outcome = std::move(s); });
  // The typed source has to wait, because the run of the second source cannot be called back.
  EXPECT_EQ(deferred_.pending(), 1u) << "one player run at a time";
  deferred_.finishOne();  // the second source's answer: dropped
  ASSERT_EQ(deferred_.pending(), 1u);
  EXPECT_FALSE(outcome.has_value());
  deferred_.finishOne();
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->ok());
  EXPECT_FALSE(waiting_->busy());
  EXPECT_EQ(settings().Edit1, typed);
  // The list belongs to a multiple selection. It must be empty here, or values read for the
  // dropped files would be mixed with the typed source.
  EXPECT_TRUE(settings().sourceValues.empty());
  EXPECT_EQ(settings().VidL + "x" + settings().VidH, "176x144");
  // One run each for the first file, the second file and the typed one; dropping an answer does
  // not undo its run.
  EXPECT_EQ(runner_.identifications, 3);
}

TEST_F(SourceSelectionWaitTest, AnAnswerAfterTheSelectionIsGoneIsDropped) {
  waiting_->setEdit1(source("late.avi", videoLog(640, 480)));
  // The launcher still holds the callback of the pending run, so that callback has to notice by
  // itself that the selection no longer exists.
  waiting_.reset();
  deferred_.finishOne();  // must not reach the destroyed selection
  EXPECT_EQ(settings().VidL, "320");
}

}  // namespace
}  // namespace velmora
