/*
 * Pins the exact lines of the script that encodes one job, in the batch and the sh spelling. Two
 * sample jobs, one from a plain file and one from a DVD title set, are adjusted by each test and
 * passed through a small wrapper to buildJobScript. The device, the preview flag, the pass options
 * and the dialect decide which steps appear. Many checks go by line position, so adding or
 * removing a script line shifts the expected indices. The last test covers the arguments that
 * start the step runner.
 */
#include "core/ScriptBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora {
namespace {

using Lines = std::vector<std::string>;

const std::string kTildes(55, '~');
const std::string kEquals(55, '=');
// Filler line that only appends to the two logs. Expected scripts count these lines too, because
// comparisons are made over the whole list.
const std::string kBlank = "echo RIEN >> 1.txt 2>> 2.txt";

// Single-pass options as derived for a PDA job.
const std::string kPdaParams =
    R"( -audio-preload 0.8 -delay 0.1  -af volnorm  -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24   -subfont-autoscale 3  -subcp "latin1" -font "C:\Temp\Vera.ttf"   -noodml  -vf pp=ac,scale=320:240,eq2=1.0:1.0:0.03:1.0,harddup  -sws 9   -ovc lavc -lavcopts vcodec=mpeg4:mbd=1:last_pred=2:vstrict=1:threads=2:vmax_b_frames=0:vbitrate=248 -ffourcc DX50 -o "D:\Out\clip.avi")";

// Both pass texts are filled in although the job runs one pass, so a test gets two passes by
// setting twoPass alone.
EncoderOptions pdaJob() {
  EncoderOptions o;
  o.Fichier_depart = R"(C:\Videos\clip.mpg)";
  o.fich = R"(D:\Out\clip.avi)";
  o.FourCCenc = "DX50";
  o.Params = kPdaParams;
  o.Pass1 = " PASS1-OPTIONS";
  o.Pass2 = " PASS2-OPTIONS";
  // The percentage the progress lines reach when this task ends. Earlier steps are given a share
  // of it.
  o.Jeune1 = 100;
  return o;
}

// A title set of three parts. The names handed to cat are built from vobBase and nbVobs, here
// VTS_01_1.vob to VTS_01_3.vob, and not from Fichier_depart.
EncoderOptions dvdJob() {
  EncoderOptions o;
  o.modeDVD = true;
  o.Fichier_depart = R"(D:\VIDEO_TS\VTS_01_1.vob)";
  o.fich = R"(D:\Out\movie_Archos.avi)";
  o.FourCCenc = "XVID";
  o.Params =
      R"( -demuxer 2  -noodml  -vf pp=ac,scale=320:240,harddup -o "D:\Out\movie_Archos.avi")";
  o.Pass1 = " PASS1-OPTIONS";
  o.Pass2 = " PASS2-OPTIONS";
  o.Jeune1 = 100;
  o.nbVobs = 3;
  o.vobBase = R"(D:\VIDEO_TS\VTS_01)";
  return o;
}

// Defaults to a real run in batch spelling, so a test names the preview flag or the dialect only
// where it matters.
Lines build(const EncoderOptions& o, const char* device, bool preview = false,
            const ScriptDialect& dialect = ScriptDialect::batch()) {
  return buildJobScript({.options = o, .device = device, .preview = preview, .dialect = dialect});
}

bool hasLineStarting(const Lines& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

// The first pass ends at 40 percent of the task's end value and the encode before a container step
// at 92 percent of it. For a task ending at 50 that gives 20 and 46.
TEST(ScriptBuilderTest, StepPercentages) {
  EXPECT_EQ(firstPassPercent(100), 40);
  EXPECT_EQ(beforeContainerPercent(100), 92);
  EXPECT_EQ(firstPassPercent(50), 20);
  EXPECT_EQ(beforeContainerPercent(50), 46);
}

TEST(ScriptBuilderTest, SinglePassPdaJobInBatch) {
  // One pass without a container step goes straight to 100. The encode is followed by four filler
  // lines, the two rule lines, two more fillers and the closing line, eleven in all.
  const Lines expected = {
      R"(.\VidIzo.exe 100 1 "Encoding streams")",
      R"(.\mencoder.exe "C:\Videos\clip.mpg" )" + kPdaParams + " >> 1.txt 2>> 2.txt",
      kBlank,
      kBlank,
      kBlank,
      kBlank,
      "echo " + kTildes + " >> 1.txt",
      "echo " + kTildes + " >> 2.txt",
      kBlank,
      kBlank,
      R"(.\VidIzo.exe 100 5 "D:\Out\clip.avi")",
  };
  EXPECT_EQ(build(pdaJob(), "PDA"), expected);
}

TEST(ScriptBuilderTest, SinglePassDvdArchosJobInBatch) {
  const EncoderOptions o = dvdJob();
  // The encode stops at 92 to leave the rest to the container step. The parts are piped through
  // cat, so the encoder reads standard input, the lone "-" after its options. The container step
  // adds three lines to the one-pass script: its progress line, the stream copy to
  // "movie_Archos_.avi", and a VDub line that names the encode, not the copy.
  const Lines expected = {
      R"(.\VidIzo.exe 92 1 "Encoding streams")",
      R"(.\cat.exe "D:\VIDEO_TS\VTS_01_1.vob" "D:\VIDEO_TS\VTS_01_2.vob" "D:\VIDEO_TS\VTS_01_3.vob" | .\mencoder.exe )" +
          o.Params + " - >> 1.txt 2>> 2.txt",
      R"(.\VidIzo.exe 100 1 "AVI container creation")",
      R"(.\mencoder.exe "D:\Out\movie_Archos.avi" -noodml -audio-preload 1.0 -delay 0.1 -ovc copy -oac copy -ffourcc XVID -o "D:\Out\movie_Archos_.avi" >> 1.txt 2>> 2.txt)",
      kBlank,
      kBlank,
      R"(.\VidIzo.exe VDub "D:\Out\movie_Archos.avi")",
      kBlank,
      kBlank,
      "echo " + kTildes + " >> 1.txt",
      "echo " + kTildes + " >> 2.txt",
      kBlank,
      kBlank,
      R"(.\VidIzo.exe 100 5 "D:\Out\movie_Archos.avi")",
  };
  EXPECT_EQ(build(o, "Archos AV400/PMA400 series"), expected);
}

TEST(ScriptBuilderTest, TwoPassForANonArchosDevice) {
  EncoderOptions o = pdaJob();
  o.twoPass = true;
  o.Jeune1 = 50;
  const Lines lines = build(o, "PDA");
  // The first ten lines hold both passes; the remaining nine are the same tail as in the one-pass
  // script.
  const Lines main(lines.begin(), lines.begin() + 10);
  // With the task ending at 50, pass 1 ends at 20 and pass 2 at 50. The VDub line for the output
  // stands between the passes, before pass 2 starts.
  const Lines expected = {
      R"(.\VidIzo.exe 20 1 "Encoding PASS 1")",
      R"(.\mencoder.exe "C:\Videos\clip.mpg"  PASS1-OPTIONS >> 1.txt 2>> 2.txt)",
      kBlank,
      kBlank,
      "echo " + kEquals + " >> 1.txt 2>> 2.txt",
      kBlank,
      kBlank,
      R"(.\VidIzo.exe VDub "D:\Out\clip.avi")",
      R"(.\VidIzo.exe 50 1 "Encoding PASS 2")",
      R"(.\mencoder.exe "C:\Videos\clip.mpg"  PASS2-OPTIONS>> 1.txt 2>> 2.txt)",
  };
  EXPECT_EQ(main, expected);
  EXPECT_EQ(lines.size(), 10u + 9u);  // tail without a delete form
  EXPECT_EQ(lines.back(), R"(.\VidIzo.exe 50 5 "D:\Out\clip.avi")");
}

TEST(ScriptBuilderTest, TwoPassArchosJobEndsWithTheContainerStep) {
  EncoderOptions o = pdaJob();
  o.twoPass = true;
  o.FourCCenc = "XVID";
  const Lines lines = build(o, "Archos AV100/AV300 series");
  // Stops the test before lines[11] could read past the end of a shorter script.
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[8], R"(.\VidIzo.exe 92 1 "Encoding PASS 2")");
  EXPECT_EQ(lines[10], R"(.\VidIzo.exe 100 1 "AVI container creation")");
  // The AV100/AV300 player takes the container without audio timing options.
  EXPECT_EQ(
      lines[11],
      R"(.\mencoder.exe "D:\Out\clip.avi" -noodml -ovc copy -oac copy -ffourcc XVID -o "D:\Out\clip_.avi" >> 1.txt 2>> 2.txt)");
  // Once between the passes and once after the container step has copied the streams.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), R"(.\VidIzo.exe VDub "D:\Out\clip.avi")"), 2);
}

TEST(ScriptBuilderTest, TwoPassDvdJobKeepsTheFirstPassOutput) {
  EncoderOptions o = dvdJob();
  o.twoPass = true;
  const Lines lines = build(o, "PDA");
  EXPECT_EQ(lines[0], R"(.\VidIzo.exe 40 1 "Encoding PASS 1")");
  // Only the end of the line is compared; the list of parts before the pipe is covered by the
  // one-pass DVD test.
  EXPECT_NE(lines[1].find(R"( | .\mencoder.exe  PASS1-OPTIONS - >> 1.txt 2>> 2.txt)"),
            std::string::npos);
  // A DVD job has no VDub line between its passes, so pass 2 starts at index 7 and not 8. It runs
  // to 100 because this device has no container step.
  EXPECT_EQ(lines[7], R"(.\VidIzo.exe 100 1 "Encoding PASS 2")");
  EXPECT_NE(lines[8].find(R"(.\mencoder.exe  PASS2-OPTIONS - >> 1.txt 2>> 2.txt)"),
            std::string::npos);
  EXPECT_FALSE(hasLineStarting(lines, R"(.\VidIzo.exe VDub)"));
}

TEST(ScriptBuilderTest, PreviewOfAnArchosJobKeepsItsOwnOutput) {
  const Lines archos = build(pdaJob(), "Archos AV400/PMA400 series", true);
  // A preview drops the container step, so the Archos script becomes identical to the PDA one,
  // including its 100 on the first line.
  EXPECT_EQ(archos, build(pdaJob(), "PDA"));
  EXPECT_FALSE(hasLineStarting(archos, R"(.\VidIzo.exe VDub)"));
}

// A preview never runs in the DVD form, but if it did the output must not be
// deleted: without a container step it is the only copy.
TEST(ScriptBuilderTest, DvdWithoutContainerStepNeverDeletesItsOutput) {
  EXPECT_FALSE(
      hasLineStarting(build(dvdJob(), "Archos AV400/PMA400 series", true), R"(.\VidIzo.exe VDub)"));
}

TEST(ScriptBuilderTest, VideoCopyAskingForTwoPassesRunsOnePass) {
  EncoderOptions o = pdaJob();
  o.twoPass = true;
  // Without pass texts the twoPass flag is ignored, and the script must equal the one-pass script
  // line for line.
  o.Pass1.clear();
  o.Pass2.clear();
  EXPECT_FALSE(runsTwoPasses(o));
  EXPECT_EQ(build(o, "PDA"), build(pdaJob(), "PDA"));
}

TEST(ScriptBuilderTest, PercentSignsDoubledInBatchKeptInSh) {
  EncoderOptions o = pdaJob();
  o.Fichier_depart = R"(C:\Videos\100%.mpg)";
  const Lines lines = build(o, "PDA");
  const std::string batch = ScriptDialect::batch().scriptText(lines);
  // In a batch file a doubled percent sign stands for one literal sign, so the encoder still
  // receives "100%.mpg". The shell gives the sign no such meaning, and doubling it there would
  // name another file.
  EXPECT_NE(batch.find(R"("C:\Videos\100%%.mpg")"), std::string::npos);

  o.Fichier_depart = "/films/100%.mpg";
  const std::string sh =
      ScriptDialect::posix().scriptText(build(o, "PDA", false, ScriptDialect::posix()));
  EXPECT_NE(sh.find("'/films/100%.mpg'"), std::string::npos);
  EXPECT_EQ(sh.find("%%"), std::string::npos);
}

TEST(ScriptBuilderTest, DvdBaseWithSemicolonReachesCat) {
  EncoderOptions o = dvdJob();
  o.nbVobs = 1;
  o.vobBase = R"(D:\My;Films\VTS_02)";
  // The semicolon stays inside one quoted name and does not split the base. The 40 characters
  // compared end just after the pipe.
  EXPECT_EQ(build(o, "PDA")[1].substr(0, 40), R"(.\cat.exe "D:\My;Films\VTS_02_1.vob" | .)");
}

TEST(ScriptBuilderTest, DvdPartsFoundOnDiskReachCatAsTheyAreNamed) {
  EncoderOptions o = dvdJob();
  o.nbVobs = 2;
  o.vobBase = "/dvd/VIDEO_TS/VTS_01";
  // When the parts are listed, their names are used as given. Building them from vobBase would end
  // in ".vob", which is a different file where names are case-sensitive.
  o.vobParts = {"/dvd/VIDEO_TS/VTS_01_1.VOB", "/dvd/VIDEO_TS/VTS_01_2.VOB"};
  const Lines lines = build(o, "PDA", false, ScriptDialect::posix());
  EXPECT_EQ(lines[1].substr(0, 65),
            "./cat '/dvd/VIDEO_TS/VTS_01_1.VOB' '/dvd/VIDEO_TS/VTS_01_2.VOB' |");
}

TEST(ScriptBuilderTest, PosixScriptQuotesEveryValue) {
  EncoderOptions o = pdaJob();
  o.Fichier_depart = "/films/it's $HOME.mpg";
  o.fich = "/out/clip.avi";
  o.Params = " -oac copy -o '/out/clip.avi.velmora-streams'";
  // Inside single quotes the shell expands nothing, so $HOME stays text. An apostrophe has to
  // close the quotes, be escaped and open them again, which turns it's into 'it'\''s'.
  const Lines lines = build(o, "Archos AV400/PMA400 series", false, ScriptDialect::posix());
  // The encoded streams and the container step's copy are the job's own
  // files; the output's name is written only by the check that passes.
  const Lines expected = {
      "./VidIzo 92 1 'Encoding streams'",
      R"(./mencoder '/films/it'\''s $HOME.mpg'  -oac copy -o '/out/clip.avi.velmora-streams' >> )"
      R"(1.txt 2>> 2.txt || ./VidIzo ended "$?")",
      "./VidIzo 100 1 'AVI container creation'",
      "./mencoder '/out/clip.avi.velmora-streams' -noodml -audio-preload 1.0 -delay 0.1 -ovc "
      "copy -oac copy -ffourcc DX50 -o '/out/clip.avi.velmora-part' >> 1.txt 2>> 2.txt || "
      "./VidIzo ended \"$?\"",
      kBlank,
      kBlank,
      "./VidIzo VDub '/out/clip.avi.velmora-streams'",
      kBlank,
      kBlank,
      "echo '" + kTildes + "' >> 1.txt",
      "echo '" + kTildes + "' >> 2.txt",
      kBlank,
      kBlank,
      "./VidIzo 100 5 '/out/clip.avi'",
  };
  EXPECT_EQ(lines, expected);

  // In a pipeline "$?" is by default the status of the last command, so the note after "||"
  // reports the encoder's exit code and not that of cat.
  o.modeDVD = true;
  o.nbVobs = 2;
  o.vobBase = "/dvd/VTS_01";
  EXPECT_EQ(build(o, "PDA", false, ScriptDialect::posix())[1],
            "./cat '/dvd/VTS_01_1.vob' '/dvd/VTS_01_2.vob' | ./mencoder  -oac copy -o "
            "'/out/clip.avi.velmora-streams' - >> 1.txt 2>> 2.txt || ./VidIzo ended \"$?\"");
}

TEST(ScriptBuilderTest, EveryEncoderLineOfAnShScriptNotesAFailedRun) {
  const ScriptDialect& sh = ScriptDialect::posix();
  const std::string note = R"( || ./VidIzo ended "$?")";
  const struct {
    const char* what;
    EncoderOptions options;
    const char* device;
    // Counts the container step's stream copy as well as the passes: two passes with that step
    // make 3.
    int encoderLines;
  } cases[] = {
      {"one pass", pdaJob(), "PDA", 1},
      {"two passes and the container step",
       [] {
         EncoderOptions o = pdaJob();
         o.twoPass = true;
         return o;
       }(),
       "Archos AV400/PMA400 series", 3},
      {"a title set through cat, two passes",
       [] {
         EncoderOptions o = dvdJob();
         o.twoPass = true;
         return o;
       }(),
       "PDA", 2},
  };
  for (const auto& c : cases) {
    int noted = 0;
    for (const std::string& line : build(c.options, c.device, false, sh)) {
      const bool encodes = line.find("./mencoder ") != std::string::npos;
      // Holds in both directions: an encoder line must end with the note, and no other line may.
      // Lines where cat feeds the encoder are matched too, because the search covers the whole
      // line.
      EXPECT_EQ(encodes, line.ends_with(note)) << c.what << ": " << line;
      noted += encodes;
    }
    EXPECT_EQ(noted, c.encoderLines) << c.what;
    // The batch spelling never has it.
    for (const std::string& line : build(c.options, c.device))
      EXPECT_EQ(line.find("ended"), std::string::npos) << c.what << ": " << line;
  }
}

TEST(ScriptBuilderTest, LastTaskEndsAtOneHundred) {
  EncoderOptions o = pdaJob();
  o.Jeune1 = 100;
  EXPECT_EQ(build(o, "Smartphone").back(), R"(.\VidIzo.exe 100 5 "D:\Out\clip.avi")");
  // The percentage follows the task's own end value; a one-pass job without a container step
  // announces it on its first line.
  o.Jeune1 = 37;
  EXPECT_EQ(build(o, "Smartphone").front(), R"(.\VidIzo.exe 37 1 "Encoding streams")");
}

TEST(ScriptBuilderTest, StepRunnerStartArguments) {
  const EncoderOptions o = pdaJob();
  // The folder is the output path without its file name. The list form carries bare values, while
  // the text form quotes the folder as the dialect requires, which matters for a folder such as
  // "my films".
  EXPECT_EQ(stepRunnerArguments(o), (Lines{"-e", "100", R"(D:\Out)"}));
  EXPECT_EQ(stepRunnerArgumentText(o, ScriptDialect::batch()), R"(-e 100 "D:\Out")");
  EncoderOptions posix = o;
  posix.fich = "/home/me/my films/a.avi";
  posix.Jeune1 = 60;
  EXPECT_EQ(stepRunnerArguments(posix), (Lines{"-e", "60", "/home/me/my films"}));
  EXPECT_EQ(stepRunnerArgumentText(posix, ScriptDialect::posix()), "-e 60 '/home/me/my films'");
}

}  // namespace
}  // namespace velmora
