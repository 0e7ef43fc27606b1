// The stream and subtitle choices from the window's models to the encoded
// file: a source is chosen and identified with the real player (and a DVD
// title set listed with the real listing program), the audio stream and the
// subtitles are chosen in the stream window's model, the main window adds
// the task, and velmora-cli runs the task list with the real MEncoder. The
// outputs are looked at: a burnt-in subtitle brightens a black picture where
// its track draws, and the chosen audio stream is heard by its tone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/SilentMainModelHost.h"
#include "app/WorkingDirectory.h"
#include "core/ScriptDialect.h"
#include "core/TaskLine.h"
#include "core/Text.h"
#include "dialogs/SubtitleWindowModel.h"
#include "lists/TaskListFile.h"
#include "media/ScriptLauncher.h"
#include "media/ShellScriptRunner.h"
#include "media/SourceSelection.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
namespace media = test::media;
using Strings = std::vector<std::string>;

// ---- what the outputs show ---------------------------------------------------

std::string commandOutput(const std::string& command) {
  std::string bytes;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes.append(buffer, n);
    ::pclose(pipe);
  }
  return bytes;
}

struct Brightness {
  int pixels = 0;    // bright pixels of the frame
  double meanX = 0;  // their mean column, 0..320
};

// The frame at `seconds`, scaled to 320x240 grey.
Brightness brightness(const std::string& video, double seconds) {
  const std::string frame =
      commandOutput("ffmpeg -v error -ss " + std::to_string(seconds) + " -i " +
                    ScriptDialect::posix().quote(video) +
                    " -frames:v 1 -vf scale=320:240 -f rawvideo -pix_fmt gray - 2>/dev/null");
  Brightness b;
  double sumX = 0;
  for (size_t i = 0; i < frame.size(); ++i) {
    if (static_cast<unsigned char>(frame[i]) <= 100) continue;
    ++b.pixels;
    sumX += static_cast<double>(i % 320);
  }
  if (b.pixels > 0) b.meanX = sumX / b.pixels;
  return b;
}

// The tone of the first second of the audio, in Hz (zero crossings / 2).
int toneHertz(const std::string& video) {
  const std::string samples =
      commandOutput("ffmpeg -v error -i " + ScriptDialect::posix().quote(video) +
                    " -t 1 -ac 1 -ar 16000 -f s16le - 2>/dev/null");
  int crossings = 0;
  int16_t previous = 0;
  for (size_t i = 0; i + 1 < samples.size(); i += 2) {
    int16_t sample = 0;
    std::memcpy(&sample, samples.data() + i, 2);
    if ((sample >= 0) != (previous >= 0)) ++crossings;
    previous = sample;
  }
  return crossings / 2;
}

// ---- the window side -----------------------------------------------------------

class ScriptedSourceHost final : public SourceSelectionHost {
 public:
  void openAudioStreamChooser(const Strings&) override { window->openAudio(); }
  SubtitleWindowModel* window = nullptr;
};

class ScriptedWindowHost final : public SubtitleWindowHost {
 public:
  void setMainWindowEnabled(bool) override {}
};

class StreamChoiceE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    WorkingDirectoryConfig config;
    config.systemTempDir = test::makeTempDir("systmp");
    config.uid = ::getuid();
    config.programDir = test::binDir();
    config.homeDir = test::makeTempDir("home");
    workingDirectory_ = std::make_unique<WorkingDirectory>(store_, config);
    workingDirectory_->prepareAtStart();
    ASSERT_FALSE(workingDirectory_->tempRep().empty()) << workingDirectory_->problem();
    selection_ = std::make_unique<SourceSelection>(model_, launcher_, workingDirectory_->tempRep(),
                                                   host_, dialogs_);
    host_.window = &window_;
    dialogs_.yes = false;
    model_.setFreeSpaceFunction([](const std::string&) { return 1'000'000LL; });
    model_.setDevice("PDA");
    model_.MAJDevice();
  }

  void choose(const std::string& source) {
    dialogs_.openFilesAnswers.push_back({source});
    selection_->Button1Click();
    ASSERT_EQ(model_.settings().Edit1, source)
        << testing::PrintToString(dialogs_.errors) << testing::PrintToString(dialogs_.messages);
  }

  // "Add to the list" with `output` as the destination; the task line added.
  TaskRecord addTask(const std::string& output) {
    dialogs_.saveAnswer = output;
    selection_->dxButton2Click();  // the destination browse button
    EXPECT_EQ(model_.settings().Edit2, output);
    const size_t before = model_.ListBox1().size();
    EXPECT_TRUE(model_.dxButton3Click()) << testing::PrintToString(dialogs_.messages);
    EXPECT_EQ(model_.ListBox1().size(), before + 1);
    auto record = readTaskLine(model_.ListBox1().back());
    EXPECT_TRUE(record.ok()) << model_.ListBox1().back();
    return record.ok() ? *record : TaskRecord{};
  }

  // Runs the task list with velmora-cli; every output must be there.
  void runTasks(const Strings& outputs) {
    const std::string list = out_ + "/tasks.vlm";
    ASSERT_TRUE(writeTaskListFile(list, model_.ListBox1()).ok());
    const ScriptDialect& sh = ScriptDialect::posix();
    const std::string log =
        commandOutput(sh.quote(test::binDir() + "/velmora-cli") + " run --device PDA --log " +
                      sh.quote(list) + " </dev/null 2>&1; echo \"exit status $?\"");
    ASSERT_TRUE(endsWith(log, "exit status 0\n")) << log;
    for (const std::string& output : outputs)
      ASSERT_TRUE(test::fileExists(out_ + output)) << output << "\n" << log;
  }

  // Picks `index` in the open window's list and applies it, as a user does
  // once the 800 ms timer has enabled the button.
  void applySubtitle(int index, bool dvd) {
    ASSERT_TRUE(window_.visible());
    if (dvd)
      window_.selectDvdSubtitle(index);
    else
      window_.selectEmbeddedSubtitle(index);
    window_.Timer1Timer();
    ASSERT_TRUE(window_.dxButton2.enabled);
    window_.dxButton2Click();
    EXPECT_FALSE(window_.visible());
  }

  MemoryStore store_;
  SilentMainModelHost modelHost_;
  test::FakeDialogs dialogs_;  // the main window's and source selection's
  MainModel model_{store_, modelHost_, dialogs_};
  ShellScriptRunner runner_{60};
  SynchronousScriptLauncher launcher_{runner_};
  ScriptedSourceHost host_;
  ScriptedWindowHost windowHost_;
  test::FakeDialogs windowDialogs_;
  SubtitleWindowModel window_{model_, windowHost_, windowDialogs_};
  std::unique_ptr<WorkingDirectory> workingDirectory_;
  std::unique_ptr<SourceSelection> selection_;
  std::string out_ = test::makeTempDir("out");
};

TEST_F(StreamChoiceE2E, SecondAudioAndSecondSubtitleOfAMatroskaFile) {
  const std::string source = out_ + "/two.mkv";
  fs::copy_file(media::mkvTwoAudioTwoSubtitles(), source);
  choose(source);
  ASSERT_TRUE(window_.visible()) << "two audio streams: the audio chooser opens";
  ASSERT_EQ(window_.layout(), SubtitleLayout::Audio);
  EXPECT_EQ(window_.ListBox1.items, (Strings{"Stream 0: eng", "Stream 1: fre"}));
  window_.selectAudio(1);
  window_.Timer1Timer();
  window_.dxButton1Click();
  EXPECT_EQ(model_.settings().nb_audio, "1");

  window_.dxButton21Click();
  ASSERT_EQ(window_.layout(), SubtitleLayout::EmbeddedSubtitles);
  EXPECT_EQ(window_.ListBox3.items, (Strings{"Subtitle 0: eng", "Subtitle 1: fre"}));
  applySubtitle(1, false);
  const TaskRecord chosen = addTask(out_ + "/fre.avi");
  EXPECT_EQ(chosen.subtitles, "-sid 1 ");
  EXPECT_EQ(chosen.audioStream, "1");

  choose(source);  // a new choice of the source forgets the streams
  window_.close();
  EXPECT_EQ(model_.settings().sub, " ");
  const TaskRecord plain = addTask(out_ + "/plain.avi");
  EXPECT_EQ(plain.audioStream, "0");
  runTasks({"/fre.avi", "/plain.avi"});

  const Brightness subtitled = brightness(out_ + "/fre.avi", 1.0);
  const Brightness without = brightness(out_ + "/plain.avi", 1.0);
  EXPECT_EQ(without.pixels, 0) << "no subtitle is drawn unless chosen";
  EXPECT_GT(subtitled.pixels, 100) << "the second track's text is drawn";
  EXPECT_NEAR(toneHertz(out_ + "/fre.avi"), 880, 40) << "the second audio stream";
  EXPECT_NEAR(toneHertz(out_ + "/plain.avi"), 440, 40);
}

TEST_F(StreamChoiceE2E, DvdSubtitleTracksOfATitleSet) {
  const media::DvdTitleSet dvd = media::copyTitleSetWithSubtitles(out_ + "/VIDEO_TS");
  choose(dvd.vobs[0]);
  ASSERT_TRUE(model_.settings().modeDVD);
  EXPECT_EQ(model_.dvdSubtitles(), (Strings{"0,de", "1,fr"}));

  const struct {
    int track;
    const char* output;
  } tracks[] = {{0, "/left.avi"}, {1, "/right.avi"}};
  for (const auto& t : tracks) {
    window_.dxButton21Click();
    ASSERT_EQ(window_.layout(), SubtitleLayout::DvdSubtitles);
    applySubtitle(t.track, true);
    const TaskRecord task = addTask(out_ + t.output);
    EXPECT_EQ(task.subtitles, " -ifo \"" + dvd.ifo + "\" -sid " + std::to_string(t.track))
        << "the information file as it is named on disk";
    choose(dvd.vobs[0]);
  }
  runTasks({"/left.avi", "/right.avi"});

  const Brightness left = brightness(out_ + "/left.avi", 1.5);
  const Brightness right = brightness(out_ + "/right.avi", 1.5);
  EXPECT_GT(left.pixels, 100);
  EXPECT_GT(right.pixels, 100);
  EXPECT_LT(left.meanX, 160) << "track 0 draws on the left";
  EXPECT_GT(right.meanX, left.meanX + 40) << "track 1 draws further right";
}

TEST_F(StreamChoiceE2E, ExternalSubtitleFileWithShellCharacters) {
  const std::string source = out_ + "/black.avi";
  fs::copy_file(media::blackAvi(), source);
  const std::string subtitles = out_ + "/words $HOME `id` 'q';.srt";
  test::writeFile(subtitles, "1\n00:00:00,000 --> 00:00:02,000\nHELLO THERE\n\n");

  choose(source);
  windowDialogs_.openFilesAnswers = {{subtitles}};
  window_.dxButton21Click();
  ASSERT_EQ(window_.layout(), SubtitleLayout::Font);
  window_.ComboBox3Change("5");
  window_.dxButton3Click();
  EXPECT_EQ(model_.controls().dxButton21.hint, subtitles);
  const TaskRecord task = addTask(out_ + "/with.avi");
  EXPECT_EQ(task.subtitles, " -sub \"" + subtitles + "\" ");

  choose(source);
  windowDialogs_.openFilesAnswers = {{out_ + "/say \"hi\".srt"}};
  window_.dxButton21Click();
  ASSERT_EQ(windowDialogs_.messages.size(), 1u);
  EXPECT_NE(windowDialogs_.messages[0].find("double quote"), std::string::npos);
  EXPECT_EQ(model_.settings().sub, " ");
  addTask(out_ + "/without.avi");
  runTasks({"/with.avi", "/without.avi"});

  EXPECT_GT(brightness(out_ + "/with.avi", 1.0).pixels, 100);
  EXPECT_EQ(brightness(out_ + "/without.avi", 1.0).pixels, 0);
}

}  // namespace
}  // namespace velmora
