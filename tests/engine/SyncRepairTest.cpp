/*
 * Pins the AVI repair job at two levels. The plain tests compare, as text, the repaired file's
 * name and the script lines made for the batch and posix dialects. The fixture tests start the job
 * for real against fakes: the script is written to a temporary folder, the launcher only records
 * its arguments, and no encoder runs. Repair, monitor and test share one in-memory store, so a
 * test plays the running script by writing step values there and then calling pollTick.
 */
#include "preview/SyncRepair.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/LangTexts.h"
#include "platform/MemoryStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeLaunchers.h"
#include "tests/support/MonitorFakes.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// The 55 tildes the script echoes into both 1.txt and 2.txt; the lines are compared exactly, so
// the length matters.
const std::string kRule(55, '~');

TEST(SyncRepairTest, RepairedNameChangesOnlyTheFilesOwnExtension) {
  EXPECT_EQ(resynchedPath("D:\\Films\\clip.avi"), "D:\\Films\\clip_resynched.avi");
  // The folder name holds ".avi" too, so replacing the first match would point the copy at another
  // folder. The upper-case extension is recognised and comes out in lower case.
  EXPECT_EQ(resynchedPath("D:\\my.avi.files\\clip.AVI"), "D:\\my.avi.files\\clip_resynched.avi");
  EXPECT_EQ(resynchedPath("/v/folder.avi.files/clip.avi"),
            "/v/folder.avi.files/clip_resynched.avi");
  // Only the last extension counts: this name ends in .mkv and comes back unchanged, although
  // ".avi" is inside it.
  EXPECT_EQ(resynchedPath("/v/clip.avi.mkv"), "/v/clip.avi.mkv") << "not an AVI name";
}

TEST(SyncRepairTest, TheCopyIsCheckedBeforeTheEndLines) {
  const auto lines = repairScriptLines(ScriptDialect::posix(), "/v/a.avi.d/clip.avi", "PDA",
                                       checkArguments(repairExpectation("/v/a.avi.d/clip.avi")));
  // One more than the nine lines made without check arguments: the check takes index 2, right
  // after the encoder, and moves the closing line from index 8 to 9.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[2],
            "./VidIzo check '/v/a.avi.d/clip_resynched.avi' 'fourcc=XVID' 'video=copy' "
            "'source=/v/a.avi.d/clip.avi' 'partial=/v/a.avi.d/clip_resynched.avi.velmora-part' "
            ">> 1.txt 2>> 2.txt");
  EXPECT_EQ(lines[9], "./VidIzo 100 5 '/v/a.avi.d/clip_resynched.avi'");
}

TEST(SyncRepairTest, BatchScriptHasTheWindowsLines) {
  const std::vector<std::string> expected = {
      ".\\VidIzo.exe 100 1 \"AVI resynchronization\"",
      ".\\mencoder.exe \"D:\\Films\\clip.avi\" -noodml -audio-preload 1.0 -delay 0.2 -ovc copy "
      "-oac copy -ffourcc XVID -o \"D:\\Films\\clip_resynched.avi\" >> 1.txt 2>> 2.txt",
      "echo RIEN >> 1.txt 2>> 2.txt",
      "echo RIEN >> 1.txt 2>> 2.txt",
      "echo " + kRule + " >> 1.txt",
      "echo " + kRule + " >> 2.txt",
      "echo RIEN >> 1.txt 2>> 2.txt",
      "echo RIEN >> 1.txt 2>> 2.txt",
      ".\\VidIzo.exe 100 5 \"D:\\Films\\clip_resynched.avi\"",
  };
  EXPECT_EQ(repairScriptLines(ScriptDialect::batch(), "D:\\Films\\clip.avi", "PDA"), expected);
}

TEST(SyncRepairTest, OldestArchosGetsNoPreloadNorDelay) {
  auto lines =
      repairScriptLines(ScriptDialect::batch(), "D:\\clip.avi", "Archos AV100/AV300 series");
  // For this device both the -audio-preload 1.0 and -delay 0.2 pairs drop out; the other options
  // keep their order.
  EXPECT_EQ(lines[1],
            ".\\mencoder.exe \"D:\\clip.avi\" -noodml -ovc copy -oac copy -ffourcc XVID -o "
            "\"D:\\clip_resynched.avi\" >> 1.txt 2>> 2.txt");
}

TEST(SyncRepairTest, PosixScriptQuotesThePaths) {
  auto lines = repairScriptLines(ScriptDialect::posix(), "/v/it's $x.avi", "PDA");
  EXPECT_EQ(lines[0], "./VidIzo 100 1 'AVI resynchronization'");
  // A quote in the path closes the quoted string, is escaped and opens it again, so it's becomes
  // 'it'\''s'. The $x stays literal because it is inside single quotes. Unlike the batch line,
  // this one encodes to a .velmora-part name and, when mencoder fails, passes its exit status to
  // "VidIzo ended".
  EXPECT_EQ(lines[1],
            "./mencoder '/v/it'\\''s $x.avi' -noodml -audio-preload 1.0 -delay 0.2 -ovc copy "
            "-oac copy -ffourcc XVID -o '/v/it'\\''s $x_resynched.avi.velmora-part' >> 1.txt "
            "2>> 2.txt"
            " || ./VidIzo ended \"$?\"");
  EXPECT_EQ(lines[8], "./VidIzo 100 5 '/v/it'\\''s $x_resynched.avi'");
}

class SyncRepairRunTest : public ::testing::Test {
 protected:
  void SetUp() override { resetLangToEnglish(); }

  MemoryStore store;
  test::FakeClock clock;
  test::FakeProcesses processes;
  test::FakePowerOff power;
  test::FakeMonitorHost host;
  test::FakeStepRunnerLauncher launcher;
  std::string workDir = test::makeTempDir("work") + "/";
  std::string films = test::makeTempDir("films");
  // Members are initialised in declaration order, so the monitor must stay below the fakes and
  // workDir, and the repair below the monitor.
  ProgressMonitor monitor{store, clock, processes, power, host, workDir};
  SyncRepair repair{monitor, store, launcher, ScriptDialect::posix(), workDir};
};

TEST_F(SyncRepairRunTest, RunsAsAOneStepJobAndEndsWithTheReport) {
  // Leftovers of an earlier run. Step 5 is the value that ends the job further down, so start has
  // to clear it before the monitor polls.
  store.writeString(kVelmoraKey, "NumEtape", "5");
  store.writeString(kVelmoraKey, "Stopper", "oui");
  test::writeFile(workDir + "1.txt", "earlier run\n");  // left as it is

  ASSERT_TRUE(repair.start(films + "/clip.avi", "PDA", false).ok());
  const std::string script = test::readFile(workDir + "temp.bat");
  EXPECT_EQ(script.rfind("#!/bin/sh\n", 0), 0u) << script;
  EXPECT_NE(script.find("./mencoder '" + films + "/clip.avi' -noodml"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat((workDir + "temp.bat").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(test::readFile(workDir + "1.txt"), "earlier run\n");
  EXPECT_FALSE(store.readString(kVelmoraKey, "NumEtape"));
  EXPECT_FALSE(store.readString(kVelmoraKey, "Stopper"));
  EXPECT_EQ(launcher.workDir, workDir);
  EXPECT_EQ(launcher.calls, (std::vector<std::vector<std::string>>{{"-e", "100", films}}));
  EXPECT_EQ(monitor.fichier(), "clip_resynched.avi");
  EXPECT_TRUE(monitor.view().visible);
  EXPECT_TRUE(monitor.pollTimer().running);
  EXPECT_FALSE(monitor.timeTimer().running);  // started by the encoder's size figure

  // From here the test plays the script: the monitor picks these values up at its next poll.
  store.writeString(kVelmoraKey, "Etat", "100");
  store.writeString(kVelmoraKey, "NumEtape", "1");
  store.writeString(kVelmoraKey, "EtapeEnCours", "AVI resynchronization");
  store.writeInt("", "MencoderSize", 350);
  monitor.pollTick();
  EXPECT_TRUE(monitor.timeTimer().running);
  EXPECT_EQ(monitor.view().fileText, "Currently encoding : clip_resynched.avi");

  EXPECT_FALSE(repair.start(films + "/other.avi", "PDA", false).ok());  // one run at a time
  EXPECT_EQ(launcher.calls.size(), 1u);

  EXPECT_NE(test::readFile(workDir + "temp.bat").find("./VidIzo check "), std::string::npos);
  // The verdict goes in before step 5, because the poll that reads 5 closes the window and makes
  // the report.
  JobState(store).publishVerdict({true, "Output check: " + films + "/clip_resynched.avi: ok"});
  store.writeString(kVelmoraKey, "NumEtape", "5");
  monitor.pollTick();
  EXPECT_FALSE(monitor.view().visible);
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].summary, "1 tasks have been encoded");
}

TEST_F(SyncRepairRunTest, AScriptThatCannotBeWrittenStartsNothing) {
  // The folder "gone/" is never created, so opening temp.bat in it fails.
  SyncRepair elsewhere{monitor, store, launcher, ScriptDialect::posix(), workDir + "gone/"};
  const Status started = elsewhere.start(films + "/clip.avi", "PDA", false);
  ASSERT_FALSE(started.ok());
  EXPECT_NE(started.error().find("temp.bat"), std::string::npos) << started.error();
  EXPECT_TRUE(launcher.calls.empty());
  EXPECT_FALSE(monitor.view().visible);

  // The copy is written beside the file: a folder that is not there is
  // refused before anything is written.
  const Status nowhere = repair.start(films + "/gone/clip.avi", "PDA", false);
  ASSERT_FALSE(nowhere.ok());
  EXPECT_NE(nowhere.error().find("cannot write to " + films + "/gone"), std::string::npos)
      << nowhere.error();
  // The working folder itself is writable here, so a missing temp.bat shows that the refusal came
  // before the script was written.
  EXPECT_FALSE(test::fileExists(workDir + "temp.bat"));
  EXPECT_TRUE(launcher.calls.empty());
}

TEST_F(SyncRepairRunTest, StepRunnerThatCannotStartShowsNothing) {
  // The script can be written but the launch fails; a window or timer left on would wait for a job
  // that never runs.
  launcher.refuse = true;
  EXPECT_FALSE(repair.start(films + "/clip.avi", "PDA", false).ok());
  EXPECT_FALSE(monitor.view().visible);
  EXPECT_FALSE(monitor.pollTimer().running);
}

}  // namespace
}  // namespace velmora
