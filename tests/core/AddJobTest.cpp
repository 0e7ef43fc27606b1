/*
 * Checks how a job's settings become task lines, how they are refused, and what the settings hold
 * afterwards. The tests start from typicalJob(), change the few fields under test and call
 * addJob() or previewJob() with a device's largest picture. The fourth argument differs between
 * the two: free megabytes for addJob(), the start second for previewJob(). Results are compared
 * with whole task lines, or read back through readTaskLine() so that writer and reader are held to
 * the same format. A refused job must give a message and no usable result, and several tests also
 * check which settings a refusal leaves untouched.
 */
#include "core/AddJob.h"

#include <gtest/gtest.h>

#include "core/DeviceProfiles.h"
#include "core/LangTexts.h"
#include "core/TaskLine.h"

namespace velmora {
namespace {

// A typical job's settings, which make the task line
// C:\Videos\clip.mpg,D:\Out\clip_Archos.avi,12-22050-24- -Mono-5400-25.000-DIVX-...
JobSettings typicalJob() {
  JobSettings s;
  s.VidL = "320";
  s.VidH = "240";
  // Zero means that no scale is chosen yet. addJob() raises it to the output size, so this job
  // gets a scale of 320x240 and a blank crop.
  s.Crop1 = 0;
  s.Crop2 = 0;
  // Milliseconds here, whole seconds in the task line: 5400000 becomes 5400.
  s.Vidsize = 5400000;
  s.Framerate = "25.000";
  s.FourCC = "DIVX";
  s.controls.label5 = "12";
  s.controls.staticText1 = "22050";
  s.controls.staticText2 = "24";
  s.controls.staticText3 = "Mono";
  s.controls.label18 = "0";
  s.controls.scrollBar6 = 36;
  s.controls.label25 = "0";
  s.controls.label9 = "6";
  // Typed with a decimal comma, but expected as 25.000 in the task line, where commas separate the
  // fields.
  s.controls.edit3 = "25,000";
  s.switches.normalize = true;
  s.Edit1 = R"(C:\Videos\clip.mpg)";
  s.Edit2 = R"(D:\Out\clip_Archos.avi)";
  s.ListBox5 = {s.Edit1};
  s.ListBox6 = {s.Edit2};
  // Megabytes for the first source. The free space check asks for a tenth more, so this job needs
  // 110 MB.
  s.Taille_estimee = 100;
  return s;
}

// Pins the exact text, so any change to the order of fields, the separators or the blank
// placeholders shows here. Once the job is added, the source and destination fields and both lists
// are emptied ready for the next job, while the scale of 0 has been raised to the output width of
// 320.
TEST(AddJobTest, WritesTheTaskLineOfATypicalJob) {
  AddJobOutcome out = addJob(typicalJob(), "PDA", maximumSize("PDA", 0), 5000);
  ASSERT_TRUE(out.added) << out.message;
  ASSERT_EQ(out.taskLines.size(), 1u);
  EXPECT_EQ(
      out.taskLines[0],
      R"X(C:\Videos\clip.mpg,D:\Out\clip_Archos.avi,12-22050-24- -Mono-5400-25.000-DIVX-0-0-36- - - -0,320x240,6;0;0;0;0;0;0;0;0;0;0;0;-1;25.000)X");
  EXPECT_EQ(out.displayLines, std::vector<std::string>{"clip.mpg  ---->  clip_Archos.avi"});
  EXPECT_TRUE(out.settings.Edit1.empty());
  EXPECT_TRUE(out.settings.Edit2.empty());
  EXPECT_TRUE(out.settings.ListBox5.empty());
  EXPECT_TRUE(out.settings.ListBox6.empty());
  EXPECT_EQ(out.settings.Crop1, 320);
}

// For a DVD the source field becomes three parts joined by semicolons: the number of VOBs, the
// audio value and the common start of the VOB names. The options also lose the frame rate and
// FourCC that an ordinary file's line carries. The display line still names the file in Edit1.
TEST(AddJobTest, WritesTheTaskLineOfADvdJob) {
  JobSettings s = typicalJob();
  s.modeDVD = true;
  s.nbVobs = 3;
  s.nb_audio = "128";
  s.fich_vob = R"(D:\VIDEO_TS\VTS_01)";
  s.Edit1 = R"(D:\VIDEO_TS\VTS_01_1.VOB)";
  s.Edit2 = R"(D:\Out\movie_Archos.avi)";
  // Filled by position, so a change in the order of JobControls' members can move these values
  // into other fields without a compile error.
  s.controls = JobControls{"36", "44100", "128", "Stereo", "0", 36, "0", "0", "25.000"};
  s.switches = JobSwitches{};
  s.switches.normalize = true;
  s.Vidsize = 6000000;
  AddJobOutcome out =
      addJob(s, "Archos AV400/PMA400 series", maximumSize("Archos AV400/PMA400 series", 0), 5000);
  ASSERT_TRUE(out.added) << out.message;
  EXPECT_EQ(
      out.taskLines,
      std::vector<std::string>{
          R"X(3;128;D:\VIDEO_TS\VTS_01,D:\Out\movie_Archos.avi,36-44100-128- -Stereo-6000-0-36- -0,320x240,0;0;0;0;0;0;0;0;0;0;0;0;-1;25.000)X"});
  EXPECT_EQ(out.displayLines, std::vector<std::string>{"VTS_01_1.VOB  ---->  movie_Archos.avi"});
}

// Three ways to be incomplete: no source, fewer destinations than sources, and a forced frame rate
// with an empty box. The width of 350 is there on purpose: HomeCinema would round it to 352, so
// finding it unchanged proves that the refusal comes before any rounding.
TEST(AddJobTest, EmptyFieldsAddNothingAndChangeNothing) {
  JobSettings noSource = typicalJob();
  noSource.Edit1.clear();
  noSource.VidL = "350";
  JobSettings missingDestination = typicalJob();
  missingDestination.ListBox5 = {"/a.avi", "/b.avi"};
  missingDestination.ListBox6 = {"/a_PDA.avi"};
  JobSettings forcedEmptyRate = typicalJob();
  forcedEmptyRate.switches.forcedFramerate = true;
  forcedEmptyRate.controls.edit3.clear();
  for (const JobSettings& s : {noSource, missingDestination, forcedEmptyRate}) {
    AddJobOutcome out = addJob(s, "HomeCinema", maximumSize("HomeCinema", 0), 5000);
    EXPECT_FALSE(out.added);
    EXPECT_EQ(out.message, Lang("Lang_EmptyField"));
    EXPECT_TRUE(out.taskLines.empty());
    EXPECT_EQ(out.settings.VidL, s.VidL);
  }
}

// The output size is rounded first, then each side of the scale is raised to at least that size; a
// crop is written only when the two differ. With multiples of 16, 636x350 becomes 640x352, and the
// larger scale of 704x384 stays and gives the crop 640:352. The PDA keeps 321x239 as it is: its
// scale width of 400 stays, while the height of 100 is raised to 239.
TEST(AddJobTest, SizesAreAlignedAndTheScaleRaised) {
  struct Case {
    const char* device;
    const char* w;
    const char* h;
    int crop1, crop2;
    const char* scale;
    const char* cropValue;
  } cases[] = {
      {"HomeCinema", "350", "262", 0, 0, "352x256", " "},
      {"Archos AV700 series", "479", "271", 0, 0, "480x272", " "},
      {"Archos AV400/PMA400 series", "636", "350", 704, 384, "704x384", "640:352"},
      {"PDA", "321", "239", 400, 100, "400x239", "321:239"},
  };
  for (const auto& c : cases) {
    JobSettings s = typicalJob();
    s.VidL = c.w;
    s.VidH = c.h;
    s.Crop1 = c.crop1;
    s.Crop2 = c.crop2;
    AddJobOutcome out = addJob(s, c.device, maximumSize(c.device, 2), 5000);
    ASSERT_TRUE(out.added) << out.message;
    auto r = readTaskLine(out.taskLines[0]);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(std::to_string(r->scaleWidth) + "x" + std::to_string(r->scaleHeight), c.scale);
    EXPECT_EQ(r->crop, c.cropValue) << c.device;
  }
}

// "High Definition TV" takes 1080x720 at most and multiples of 16: the
// rounding goes down where up would pass the largest picture, and the scale
// keeps the picture's aspect (the few pixels past it are cropped).
TEST(AddJobTest, RoundingNeverPassesTheDevicesLargestPicture) {
  // 1080 lies halfway between 1072 and 1088; up would pass the limit of 1080, so it becomes 1072.
  // 1000 also lies halfway, but 1008 is within the limit, so it goes up. The scale starts as the
  // fitted size and only grows where rounding went up: 1080x606 with an output of 1072x608 gives
  // 1080x608.
  struct Case {
    const char* why;
    const char* device;
    int archosScreen;
    const char* w;
    const char* h;
    const char* output;
    const char* scale;
  } cases[] = {
      {"16:9 source as source selection fits it", "High Definition TV", 0, "1080", "606",
       "1072x608", "1080x608"},
      {"the largest picture itself", "High Definition TV", 0, "1080", "720", "1072x720",
       "1080x720"},
      {"a size within the maximum rounds to the nearest", "High Definition TV", 0, "1000", "562",
       "1008x560", "1008x562"},
      {"the Archos's very high class", "Archos AV400/PMA400 series", 2, "720", "405", "720x400",
       "720x405"},
      {"a 16x16 picture", "HomeCinema", 0, "16", "16", "16x16", "16x16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    JobSettings s = typicalJob();
    s.VidL = c.w;
    s.VidH = c.h;
    // As source selection leaves them: the scale is the fitted size.
    s.Crop1 = std::stoi(c.w);
    s.Crop2 = std::stoi(c.h);
    const PictureSize largest = maximumSize(c.device, c.archosScreen);
    // A preview must show the picture the real job will give, so both paths have to round alike.
    for (bool preview : {false, true}) {
      AddJobOutcome out =
          preview ? previewJob(s, c.device, largest, 0) : addJob(s, c.device, largest, 5000);
      ASSERT_TRUE(out.added) << out.message;
      EXPECT_EQ(out.settings.VidL + "x" + out.settings.VidH, c.output);
      EXPECT_LE(std::stoi(out.settings.VidL), largest.width);
      EXPECT_LE(std::stoi(out.settings.VidH), largest.height);
      auto r = readTaskLine(out.taskLines[0]);
      ASSERT_TRUE(r.ok()) << r.error();
      EXPECT_EQ(std::to_string(r->scaleWidth) + "x" + std::to_string(r->scaleHeight), c.scale);
    }
  }
}

// A cut that starts after the end would encode a few frames and pass.
TEST(AddJobTest, ACutStartingAtOrPastTheEndIsRefused) {
  struct Case {
    const char* why;
    double sourceSeconds;
    long long Vidsize;
    const char* start;
    const char* message;  // "" = added
  } cases[] = {
      {"inside, in the last second", 2.04, 2000, "2", ""},
      {"past the end", 2.04, 2000, "600",
       "The cut starts at 600 s, after the end of the video (2 s)."},
      {"at the end", 60.0, 60000, "60",
       "The cut starts at 60 s, after the end of the video (60 s)."},
      {"a length to the tenth", 12.96, 12000, "13",
       "The cut starts at 13 s, after the end of the video (12.9 s)."},
      {"whole seconds only: they count as the length", 0, 60000, "60",
       "The cut starts at 60 s, after the end of the video (60 s)."},
      {"no length known: nothing to hold it to", 0, 1, "600", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    JobSettings s = typicalJob();
    s.sourceSeconds = c.sourceSeconds;
    s.Vidsize = c.Vidsize;
    s.Coup1 = c.start;
    // A cut length must be present, or the start is not looked at.
    s.Coup2 = "10";
    const AddJobOutcome out = addJob(s, "PDA", maximumSize("PDA", 0), 5000);
    EXPECT_EQ(out.added, c.message[0] == '\0') << out.message;
    if (!out.added) {
      EXPECT_EQ(out.message, c.message);
      EXPECT_EQ(out.settings.Edit1, s.Edit1) << "the fields stay for the user to mend";
    }
  }
  // Without a cut the start text is not read.
  JobSettings uncut = typicalJob();
  uncut.sourceSeconds = 2;
  uncut.Coup1 = "600";
  EXPECT_TRUE(addJob(uncut, "PDA", maximumSize("PDA", 0), 5000).added);
}

// The start of 30 s fits the first source (600 s) but not the second (20 s). One bad source
// refuses the whole job, and the message opens with its path because the user could not tell
// otherwise which one is meant.
TEST(AddJobTest, ACutPastTheEndOfAFurtherSourceIsRefusedNamingIt) {
  JobSettings s = typicalJob();
  s.sourceSeconds = 600;
  s.Coup1 = "30";
  s.Coup2 = "10";
  s.ListBox5 = {"/films/long.mpg", "/films/short.mpg"};
  s.ListBox6 = {"/out/long.avi", "/out/short.avi"};
  // One entry for each source, in the order of ListBox5; the third value is the length in
  // milliseconds.
  s.sourceValues = {{"320", "240", 600000, "25.000", "DIVX"},
                    {"320", "240", 20000, "25.000", "DIVX"}};
  const AddJobOutcome out = addJob(s, "PDA", maximumSize("PDA", 0), 5000);
  ASSERT_FALSE(out.added);
  EXPECT_EQ(out.message,
            "/films/short.mpg\rThe cut starts at 30 s, after the end of the video (20 s).");
}

// The space check runs after the sizes are settled, so this refusal, unlike the one for empty
// fields, leaves the rounded size and raised scale in the settings. The need is the estimate plus
// a tenth: 940 MB gives 1034 MB.
TEST(AddJobTest, NotEnoughFreeSpaceKeepsTheRounding) {
  JobSettings s = typicalJob();
  s.VidL = "350";
  s.VidH = "262";
  s.Taille_estimee = 940;  // needs 1034 MB
  AddJobOutcome out = addJob(s, "HomeCinema", maximumSize("HomeCinema", 0), 812);
  EXPECT_FALSE(out.added);
  EXPECT_TRUE(out.taskLines.empty());
  EXPECT_EQ(out.message,
            "There's not enough free space on the destination disk.\r"
            "Available free space : 812 MB\rFree space needed : 1034 MB");
  EXPECT_EQ(out.settings.VidL, "352");
  EXPECT_EQ(out.settings.VidH, "256");
  EXPECT_EQ(out.settings.Crop1, 352);
  EXPECT_EQ(out.settings.Edit1, s.Edit1);

  // A full disk and a small job: the need is never shown as nothing.
  s.Taille_estimee = 0.3;
  EXPECT_NE(addJob(s, "HomeCinema", maximumSize("HomeCinema", 0), 0)
                .message.find("Available free space : 0 MB\r"
                              "Free space needed : 1 MB"),
            std::string::npos);
}

// Each further source is weighed against the first. Lengths of 5400, 2700 and 10800 s give 100 +
// 50 + 200 = 350 MB, and 385 MB with the tenth added. With the same cut on all three, each weighs
// 100 MB, hence 330 MB. The free space figures sit one megabyte either side of the need.
TEST(AddJobTest, TheFreeSpaceNeededCountsEveryTaskOfTheJob) {
  // The estimate (100 MB) is the first source's (5400 s); every further
  // source adds its own, by its length or by the same cut.
  const struct {
    const char* what;
    std::vector<long long> lengths;  // ms, one per source; empty: not identified
    const char* cut;
    long long freeMb;
    const char* needed;  // in the refusal; "" when the job is added
  } cases[] = {
      {"one source", {5400000}, " ", 109, "Free space needed : 110 MB"},
      {"one source, room enough", {5400000}, " ", 111, ""},
      {"three sources of their own lengths",
       {5400000, 2700000, 10800000},
       " ",
       384,
       "Free space needed : 385 MB"},
      {"three sources, room enough", {5400000, 2700000, 10800000}, " ", 386, ""},
      {"the same cut of each",
       {5400000, 2700000, 10800000},
       "600",
       329,
       "Free space needed : 330 MB"},
      {"sources not identified weigh as the first", {}, " ", 219, "Free space needed : 220 MB"},
  };
  for (const auto& c : cases) {
    JobSettings s = typicalJob();
    // Without lengths the case still needs a further source, so two are made and sourceValues
    // stays empty.
    const size_t count = c.lengths.empty() ? 2 : c.lengths.size();
    s.ListBox5.clear();
    s.ListBox6.clear();
    for (size_t i = 0; i < count; ++i) {
      s.ListBox5.push_back("/films/" + std::to_string(i) + ".avi");
      s.ListBox6.push_back("/out/" + std::to_string(i) + ".avi");
      if (!c.lengths.empty()) s.sourceValues.push_back({"320", "240", c.lengths[i]});
    }
    s.Coup2 = c.cut;
    const AddJobOutcome out = addJob(s, "PDA", maximumSize("PDA", 0), c.freeMb);
    EXPECT_EQ(out.added, *c.needed == '\0') << c.what << ": " << out.message;
    if (*c.needed) {
      EXPECT_TRUE(out.message.ends_with(c.needed)) << c.what << ": " << out.message;
    }
  }
}

// A length under one full second, negative ones included, counts as unknown. It is replaced by
// 1000000 ms in the settings too, which gives the task a weight of 1000.
TEST(AddJobTest, SourceWithoutDurationWeighsAThousandSeconds) {
  for (long long vidsize : {0LL, 1LL, 999LL, -5000LL}) {
    JobSettings s = typicalJob();
    s.Vidsize = vidsize;
    AddJobOutcome out = addJob(s, "PDA", maximumSize("PDA", 0), 5000);
    ASSERT_TRUE(out.added);
    EXPECT_EQ(readTaskLine(out.taskLines[0])->sizeWeight, 1000) << vidsize;
    EXPECT_EQ(out.settings.Vidsize, 1000000);
  }
}

// The names hold a comma and a semicolon, both separators in the task line, so reading them back
// intact proves that such paths survive.
TEST(AddJobTest, EverySourceOfASelectionGetsTheSameOptions) {
  JobSettings s = typicalJob();
  s.ListBox5 = {"/films/a,1.avi", "/films/b;2.avi"};
  s.ListBox6 = {"/out/a_PDA.avi", "/out/b_PDA.avi"};
  s.sub = "";  // a DVD without tracks leaves it empty; written as a single space
  s.Coup1 = "60";
  s.Coup2 = "600";
  AddJobOutcome out = addJob(s, "PDA", maximumSize("PDA", 0), 5000);
  ASSERT_TRUE(out.added);
  ASSERT_EQ(out.taskLines.size(), 2u);
  EXPECT_EQ(out.displayLines[1], "b;2.avi  ---->  b_PDA.avi");
  for (size_t i = 0; i < 2; ++i) {
    auto r = readTaskLine(out.taskLines[i]);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->source, s.ListBox5[i]);
    EXPECT_EQ(r->destination, s.ListBox6[i]);
    EXPECT_EQ(r->subtitles, " ");
    EXPECT_EQ(r->cutStart, "60");
    EXPECT_EQ(r->cutLength, "600");
  }
}

// The counterpart of the forced rate case above: when the rate is not forced, an empty box is
// accepted and written as a single space.
TEST(AddJobTest, EmptyFrameRateBoxWithoutForcedRateIsAnAbsentValue) {
  JobSettings s = typicalJob();
  s.controls.edit3.clear();
  AddJobOutcome out = addJob(s, "PDA", maximumSize("PDA", 0), 5000);
  ASSERT_TRUE(out.added);
  auto r = readTaskLine(out.taskLines[0]);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->framerateBox, " ");
}

// The width is valid here, yet the scale must stay 0: nothing is stored until both sides have been
// read.
TEST(AddJobTest, NonNumericSizeIsRefusedWithoutChange) {
  JobSettings s = typicalJob();
  s.VidH = "abc";
  AddJobOutcome out = addJob(s, "PDA", maximumSize("PDA", 0), 5000);
  EXPECT_FALSE(out.added);
  EXPECT_NE(out.message.find("Output height"), std::string::npos);
  EXPECT_EQ(out.settings.Crop1, 0);
}

// A preview is a ten-second cut from the given second with a fixed weight of 1000. It takes the
// first destination in the list and, unlike addJob(), leaves the source field filled, since the
// job itself is still to be added.
TEST(AddJobTest, PreviewLines) {
  JobSettings s = typicalJob();
  s.ListBox6 = {"/out/first_PDA.avi"};
  AddJobOutcome out = previewJob(s, "PDA", maximumSize("PDA", 0), 125);
  ASSERT_TRUE(out.added) << out.message;
  auto r = readTaskLine(out.taskLines[0]);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->source, s.Edit1);
  EXPECT_EQ(r->destination, "/out/first_PDA.avi");
  EXPECT_EQ(r->sizeWeight, 1000);
  EXPECT_EQ(r->cutStart, "125");
  EXPECT_EQ(r->cutLength, "10");
  EXPECT_EQ(out.settings.Edit1, s.Edit1);

  // A DVD preview reads the title's first VOB as an ordinary file, so the line is not a DVD line
  // and its FourCC field says VOB. The destination now comes from Edit2, although the list still
  // holds another path.
  s.modeDVD = true;
  s.fich_vob = "/dvd/VIDEO_TS/VTS_01";
  AddJobOutcome dvd = previewJob(s, "PDA", maximumSize("PDA", 0), 0);
  ASSERT_TRUE(dvd.added) << dvd.message;
  auto d = readTaskLine(dvd.taskLines[0]);
  ASSERT_TRUE(d.ok()) << d.error();
  EXPECT_FALSE(d->dvd);
  EXPECT_EQ(d->source, "/dvd/VIDEO_TS/VTS_01_1.vob");
  EXPECT_EQ(d->destination, s.Edit2);
  EXPECT_EQ(d->fourCC, "VOB");
}

}  // namespace
}  // namespace velmora
