/*
 * Checks how one encoding job is put on disk and handed over: a queue file, a script that replaces
 * the previous temp.bat, then one call to the starter. The single steps are tried first, each in
 * its own temporary folder with the files read back, and then the whole sequence through
 * writeAndStartJob. A fake clock counts the waits for an old script that stays, and a recording
 * starter keeps what it is given, so the hand-over itself launches nothing. One test then runs the
 * written script against small logging programs to see what the shell makes of its quoting.
 */
#include "platform/ScriptWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/JobFiles.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::FakeClock;
using test::fileExists;
using test::makeTempDir;
using test::readFile;
using test::writeFile;

// Takes the starter's place in writeAndStartJob and keeps each argument list in call order, so a
// test can tell no start from one or several.
class RecordingStarter : public JobStarter {
 public:
  void CompresserFichier(const std::vector<std::string>& arguments) override {
    calls.push_back(arguments);
  }
  std::vector<std::vector<std::string>> calls;
};

// Lists hidden files too, so a leftover temporary file shows whatever its name. Directory order is
// unspecified, hence the sort before comparing.
std::vector<std::string> entriesOf(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t permissionsOf(const std::string& path) {
  // Zeroed first: if stat fails the result is 0, which cannot pass for the expected 0700.
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(ScriptWriterTest, QueueIsWrittenWithCrLfAndReplacedWhole) {
  const std::string dir = makeTempDir("queue");
  const std::string queue = dir + "/velmoraTaches.txt";
  // The old text is longer than the new one (44 bytes against 29), so writing over it without
  // truncating would leave a visible tail.
  writeFile(queue, "old line one\r\nold line two\r\nold line three\r\n");

  ASSERT_TRUE(writeQueueFile(dir + "/", {"a,b,c,d,e,60", "f,g,h,i,j,100"}).ok());
  EXPECT_EQ(readFile(queue), "a,b,c,d,e,60\r\nf,g,h,i,j,100\r\n");
  EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"velmoraTaches.txt"});  // no leftovers

  ASSERT_TRUE(writeQueueFile(dir, {}).ok());  // TempRep without its separator
  EXPECT_EQ(readFile(queue), "");
}

TEST(ScriptWriterTest, FailedQueueWriteLeavesNoTemporaryFile) {
  const std::string dir = makeTempDir("queuefail");
  const Status missing = writeQueueFile(dir + "/absent/", {"x"});
  ASSERT_FALSE(missing.ok());
  // The error names the queue file itself, not a temporary one beside it.
  EXPECT_NE(missing.error().find(dir + "/absent/velmoraTaches.txt"), std::string::npos);

  // A folder in the queue's place cannot be replaced: the write fails and the
  // folder and its content stay as they were.
  fs::create_directory(dir + "/velmoraTaches.txt");
  // A file inside shows that the folder was neither emptied nor removed to make room for the
  // queue.
  writeFile(dir + "/velmoraTaches.txt/keep", "k");
  ASSERT_FALSE(writeQueueFile(dir, {"x"}).ok());
  EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"velmoraTaches.txt"});
  EXPECT_EQ(readFile(dir + "/velmoraTaches.txt/keep"), "k");
}

TEST(ScriptWriterTest, OldScriptDeletedWithoutWaiting) {
  const std::string dir = makeTempDir("del") + "/";
  FakeClock clock;
  ASSERT_TRUE(deleteOldScript(dir, clock).ok());  // absent: nothing to do
  writeFile(dir + "temp.bat", "echo old\r\n");
  ASSERT_TRUE(deleteOldScript(dir, clock).ok());
  EXPECT_FALSE(fileExists(dir + "temp.bat"));
  // The count covers both calls: neither an absent script nor one deleted at the first try costs a
  // wait.
  EXPECT_EQ(clock.sleeps(), 0);
}

TEST(ScriptWriterTest, UndeletableScriptStopsAfterThirtySevenWaits) {
  const std::string dir = makeTempDir("stuck") + "/";
  fs::create_directory(dir + "temp.bat");  // unlink can never remove it
  FakeClock clock;
  const Status status = deleteOldScript(dir, clock);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(),
            "Unable to delete temporary file " + dir + "temp.bat.\rEncoding stopped.");
  EXPECT_EQ(clock.sleeps(), 37);
  EXPECT_EQ(clock.lastSleepMs(), 360);
}

TEST(ScriptWriterTest, ScriptThatGoesAwayWhileWaitingIsAccepted) {
  const std::string dir = makeTempDir("late") + "/";
  fs::create_directory(dir + "temp.bat");
  FakeClock clock;
  clock.onSleep = [&](int sleeps) {
    // Removes the folder during the third wait. The next look finds nothing in the way, so the
    // count stays at 3 and the call succeeds.
    if (sleeps == 3) fs::remove(dir + "temp.bat");
  };
  EXPECT_TRUE(deleteOldScript(dir, clock).ok());
  EXPECT_EQ(clock.sleeps(), 3);
}

TEST(ScriptWriterTest, ScriptBytesAndModeByDialect) {
  const std::string dir = makeTempDir("script") + "/";
  // In a batch file a single percent sign begins a variable, so it is doubled and 50% becomes
  // 50%%. The shell dialect keeps it as it is and ends lines with LF alone, since a CR would
  // become part of the last argument.
  ASSERT_TRUE(writeScriptFile(dir, {"echo 50%", "x"}, ScriptDialect::batch()).ok());
  EXPECT_EQ(readFile(dir + "temp.bat"), "echo 50%%\r\nx\r\n");

  ASSERT_TRUE(writeScriptFile(dir, {"echo 50%", "x"}, ScriptDialect::posix()).ok());
  EXPECT_EQ(readFile(dir + "temp.bat"), "#!/bin/sh\necho 50%\nx\n");
  EXPECT_EQ(permissionsOf(dir + "temp.bat"), 0700u);
}

// The source name holds a quote, spaces, a dollar sign and backticks, each of which the shell
// would act on if left bare. The output path goes in twice, plain in fich and already quoted in
// Params, and both must name the same file.
EncoderOptions posixJob(const std::string& out) {
  EncoderOptions o;
  o.Fichier_depart = "/films/it's a $HOME `x`.mpg";
  o.fich = out;
  o.FourCCenc = "XVID";
  o.Params = " -oac copy -o " + ScriptDialect::posix().quote(out);
  o.Jeune1 = 100;
  return o;
}

// Fake helper programs that log their arguments, one call per line.
void writeFakeProgram(const std::string& dir, const std::string& name) {
  // Each argument is logged behind its own bar, so a path split at a space would show as two
  // fields. The log's name is relative, so it lands in the folder the script runs from.
  writeFile(dir + name,
            "#!/bin/sh\nprintf '%s' '" + name +
                "' >> calls.txt\n"
                "for a in \"$@\"; do printf '|%s' \"$a\" >> calls.txt; done\necho >> calls.txt\n");
  ::chmod((dir + name).c_str(), 0700);
}

TEST(ScriptWriterTest, JobStartsAfterQueueAndScriptAreWritten) {
  const std::string work = makeTempDir("work") + "/";
  // The space here, and the space and percent sign in the file name, carry the quoting check over
  // to the output path.
  const std::string outDir = makeTempDir("out my");
  const std::string out = outDir + "/clip 100%.avi";
  writeFile(out, "previous output");
  writeFile(partialOutputPath(out), "an earlier run's unfinished output");
  writeFile(work + "temp.bat", "previous script");
  const EncoderOptions options = posixJob(out);

  FakeClock clock;
  RecordingStarter starter;
  const Status status = writeAndStartJob({.TempRep = work,
                                          .options = options,
                                          .device = "PDA",
                                          .queue = {"task one", "task two"},
                                          .dialect = ScriptDialect::posix()},
                                         clock, starter);
  ASSERT_TRUE(status.ok()) << status.error();
  // What an earlier run left unfinished goes; the output stays until a
  // checked file replaces it.
  EXPECT_FALSE(fileExists(partialOutputPath(out)));
  EXPECT_EQ(readFile(out), "previous output");
  EXPECT_EQ(readFile(work + "velmoraTaches.txt"), "task one\r\ntask two\r\n");
  ASSERT_EQ(starter.calls.size(), 1u);
  EXPECT_EQ(starter.calls[0], (std::vector<std::string>{"-e", "100", outDir}));

  // The written script runs as it is and every value reaches the programs whole.
  for (const char* program : {"VidIzo", "mencoder", "cat"}) writeFakeProgram(work, program);
  // The script is run here because the recording starter never does it. The cd must come first, as
  // calls.txt and 1.txt are looked for in the work folder.
  ASSERT_EQ(std::system(("cd '" + work + "' && ./temp.bat").c_str()), 0);
  const std::string calls = readFile(work + "calls.txt");
  // The whole log is compared, so an extra call, a missing one or a changed order fails too.
  EXPECT_EQ(calls,
            "VidIzo|100|1|Encoding streams\n"
            "mencoder|/films/it's a $HOME `x`.mpg|-oac|copy|-o|" +
                out +
                "\n"
                "VidIzo|100|5|" +
                out + "\n");
  EXPECT_NE(readFile(work + "1.txt").find(std::string(55, '~')), std::string::npos);
}

TEST(ScriptWriterTest, NothingIsHandedOverWhenTheOldScriptStays) {
  const std::string work = makeTempDir("blocked") + "/";
  fs::create_directory(work + "temp.bat");
  FakeClock clock;
  RecordingStarter starter;
  const EncoderOptions options = posixJob(work + "out.avi");
  const Status status = writeAndStartJob({.TempRep = work,
                                          .options = options,
                                          .device = "PDA",
                                          .queue = {"t"},
                                          .dialect = ScriptDialect::posix()},
                                         clock, starter);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find("Encoding stopped."), std::string::npos);
  EXPECT_TRUE(starter.calls.empty());
  EXPECT_TRUE(fs::is_directory(work + "temp.bat"));
  // The queue is there although the old script could not be deleted, so it has to be written
  // before that step gives up.
  EXPECT_EQ(readFile(work + "velmoraTaches.txt"), "t\r\n");  // the task stays queued
}

TEST(ScriptWriterTest, ExistingOutputFolderIsNeverRemoved) {
  const std::string dir = makeTempDir("keep");
  // The folder is left empty on purpose: a plain remove call would delete an empty folder, while a
  // full one would survive by itself.
  fs::create_directory(dir + "/x.avi");
  deleteExistingOutput(dir + "/x.avi");
  EXPECT_TRUE(fs::is_directory(dir + "/x.avi"));
  deleteExistingOutput(dir + "/absent.avi");  // no effect, no failure
  deleteExistingOutput("");
}

TEST(ScriptWriterTest, WorkFilesJoinTheFolderWithOneSeparator) {
  EXPECT_EQ(workFilePath("/tmp/w/", "temp.bat"), "/tmp/w/temp.bat");
  EXPECT_EQ(workFilePath("/tmp/w", "temp.bat"), "/tmp/w/temp.bat");
  // A trailing backslash counts as a separator too, so no slash is added after it.
  EXPECT_EQ(workFilePath("C:\\W\\", "Log.txt"), "C:\\W\\Log.txt");
  // With no folder the name stays relative; a separator here would point to the root.
  EXPECT_EQ(workFilePath("", "1.txt"), "1.txt");
}

}  // namespace
}  // namespace velmora
