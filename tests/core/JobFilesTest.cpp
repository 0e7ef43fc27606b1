/*
 * Path rules for one job and its task. jobFiles() turns an output name, the container flag and a
 * script dialect into the file names of the steps, and written() gathers the ones a job writes.
 * The posix dialect works under unfinished names beside the output, while the batch dialect uses
 * the output name or "_.avi". The second test follows a TaskRecord to its output path and to the
 * inputs it reads.
 */
#include "core/JobFiles.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Files = std::vector<std::string>;

TEST(JobFilesTest, ShScriptsWriteThroughUnfinishedFilesBesideTheOutput) {
  const struct {
    const char* what;
    bool container;
    const ScriptDialect& dialect;
    // finished is the container step's file when there is such a step, otherwise the encoded file.
    JobFiles expected;
  } cases[] = {
      {"sh, one encoding step",
       false,
       ScriptDialect::posix(),
       {"/o/x.avi", "/o/x.avi.velmora-part", "", "/o/x.avi.velmora-part"}},
      {"sh, with the container step",
       true,
       ScriptDialect::posix(),
       {"/o/x.avi", "/o/x.avi.velmora-streams", "/o/x.avi.velmora-part", "/o/x.avi.velmora-part"}},
      {"batch scripts write the output",
       false,
       ScriptDialect::batch(),
       {"/o/x.avi", "/o/x.avi", "", "/o/x.avi"}},
      {"the batch container step leaves \"_.avi\"",
       true,
       ScriptDialect::batch(),
       {"/o/x.avi", "/o/x.avi", "/o/x_.avi", "/o/x_.avi"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const JobFiles files = jobFiles("/o/x.avi", c.container, c.dialect);
    EXPECT_EQ(files.output, c.expected.output);
    EXPECT_EQ(files.encoded, c.expected.encoded);
    EXPECT_EQ(files.container, c.expected.container);
    EXPECT_EQ(files.finished, c.expected.finished);
  }
  // A path shared by two steps is listed once: container and finished are the same file here, so
  // three names come back, not four.
  EXPECT_EQ(jobFiles("/o/x.avi", true, ScriptDialect::posix()).written(),
            (Files{"/o/x.avi", "/o/x.avi.velmora-streams", "/o/x.avi.velmora-part"}));
  EXPECT_EQ(jobFiles("/o/x.avi", false, ScriptDialect::posix()).written(),
            (Files{"/o/x.avi", "/o/x.avi.velmora-part"}));
  // The empty container path is left out, and output, encoded and finished coincide, so one name
  // remains.
  EXPECT_EQ(jobFiles("/o/x.avi", false, ScriptDialect::batch()).written(), Files{"/o/x.avi"});
}

TEST(JobFilesTest, ATaskReadsItsSourceOrItsPartsAndItsSubtitleFile) {
  TaskRecord file;
  file.source = "/v/clip.mpg";
  file.destination = "/o/clip.OGM";
  EXPECT_EQ(taskOutputPath(file), "/o/clip.avi");
  EXPECT_EQ(taskInputPaths(file), Files{"/v/clip.mpg"});
  file.subtitle = {SubtitleKind::ExternalFile, "/v/clip.srt", ""};
  EXPECT_EQ(taskInputPaths(file), (Files{"/v/clip.mpg", "/v/clip.srt"}));

  TaskRecord dvd;
  dvd.dvd = true;
  dvd.source = "/dvd/VTS_01";
  // VOB numbers start at 1 and are appended to the source prefix.
  dvd.nbVobs = 2;
  dvd.subtitle = {SubtitleKind::DvdTrack, "/dvd/VTS_01_0.IFO", "1"};
  EXPECT_EQ(taskInputPaths(dvd),
            (Files{"/dvd/VTS_01_1.vob", "/dvd/VTS_01_2.vob", "/dvd/VTS_01_0.IFO"}));
}

}  // namespace
}  // namespace velmora
