/*
 * Pins the MEncoder option text that deriveOptions builds from a job line, an EncodeContext and a
 * ScriptDialect. Most tests take one of the sample lines, change single values with withOption or
 * withSwitch, and run it through derive(), which reports a refused line. The expected strings
 * include the runs of spaces that omitted options leave behind, so a change in spacing alone fails
 * a test. The last tests call deriveOptions directly, because they expect an error and not
 * options.
 */
#include "core/OptionDeriver.h"

#include <gtest/gtest.h>

#include "core/Text.h"

namespace velmora {
namespace {

// Six fields separated by commas: source, output, option group, picture size, switches,
// percentage. The group has 15 positions separated by '-', where a lone space is an unset value
// (here subtitles, crop, cut start and cut length). The 14 switches are separated by ';' and
// mostly read 0 for off and -1 for on; the first is the brightness and the last the frame rate.
constexpr const char* kLine1 =
    R"X(C:\Videos\clip.mpg,D:\Out\clip.avi,12-22050-24- -Mono-5400-25.000-DIVX-0-0-36- - - -0,320x240,6;0;0;0;0;0;0;0;0;0;0;0;-1;25.000,100)X";
// Sets what kLine1 leaves unset: volume 40, crop 640:352, a cut from 60 lasting 600, contrast 10,
// and both passes.
constexpr const char* kLine2 =
    R"X(C:\Videos\clip.avi,D:\Out\clip_Archos.avi,80-Original-128- -Stereo-5400-25.000-XVID-0-40-40-640:352-60-600-10,704x384,20;0;-1;-1;0;-1;-1;0;-1;0;0;-1;-1;23.976,50)X";
// A DVD job packs its source field as number of parts; audio stream; base path. Its option group
// has only 10 positions, so the position numbers used with withOption on the other lines do not
// carry over.
constexpr const char* kDvdLine =
    R"X(3;128;D:\VIDEO_TS\VTS_01,D:\Out\movie_Archos.avi,36-44100-128- -Stereo-6000-0-36- -0,320x240,0;0;0;0;0;0;0;0;0;0;0;0;-1;25.000,100)X";

// Framerate and audioFormatTag keep their defaults; tests that depend on them set them on the
// returned copy.
EncodeContext context(std::string device) {
  EncodeContext c;
  c.Device = std::move(device);
  c.Orientation = "Normal";
  c.FontFile = R"(C:\Temp\Vera.ttf)";
  c.encoding = "latin1";
  c.SubSize = "auto";
  return c;
}

// A refused line is reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The empty options returned then let the caller's checks fail without reading a missing
// result.
EncoderOptions derive(const std::string& line, const EncodeContext& c,
                      const ScriptDialect& d = ScriptDialect::batch()) {
  auto options = deriveOptions(line, c, d);
  EXPECT_TRUE(options.ok()) << options.error();
  return options.ok() ? *options : EncoderOptions{};
}

// Replaces option-group position `p` (1-based) of a line's third field.
std::string withOption(std::string line, int p, const std::string& value) {
  // The value is inserted unescaped, so a '-' or ',' in it adds a position or a field when the
  // line is parsed again. `p` must lie within the group, as it is not checked.
  auto fields = split(line, ',');
  auto values = split(fields[2], '-');
  values[p - 1] = value;
  std::string group;
  for (size_t i = 0; i < values.size(); ++i) group += (i ? "-" : "") + values[i];
  fields[2] = group;
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
  return out;
}

// The same for the fifth field, whose separator is ';'. A value of -1 is therefore a single switch
// here, while in the option group its minus would split it.
std::string withSwitch(std::string line, int p, const std::string& value) {
  auto fields = split(line, ',');
  auto values = split(fields[4], ';');
  values[p - 1] = value;
  std::string group;
  for (size_t i = 0; i < values.size(); ++i) group += (i ? ";" : "") + values[i];
  fields[4] = group;
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
  return out;
}

// The video bitrate, brightness and quoting are all fixed by one full comparison. Brightness 6
// becomes 0.03 in eq2, that is 6 / 200, and the DIVX of the line is written as FourCC DX50.
TEST(OptionDeriverTest, SinglePassPdaTaskGivesOneLavcCommandWithMp3Audio) {
  EncoderOptions o = derive(kLine1, context("PDA"));
  EXPECT_EQ(o.Fichier_depart, R"(C:\Videos\clip.mpg)");
  EXPECT_EQ(o.fich, R"(D:\Out\clip.avi)");
  EXPECT_EQ(o.FourCCenc, "DX50");
  EXPECT_EQ(o.Jeune1, 100);
  EXPECT_FALSE(o.modeDVD);
  EXPECT_FALSE(o.twoPass);
  EXPECT_EQ(
      o.Params,
      R"X( -audio-preload 0.8 -delay 0.1  -af volnorm  -srate 22050 -oac mp3lame -lameopts mode=3:cbr:br=24   -subfont-autoscale 3  -subcp "latin1" -font "C:\Temp\Vera.ttf"   -noodml  -vf pp=ac,scale=320:240,eq2=1.0:1.0:0.03:1.0,harddup  -sws 9   -ovc lavc -lavcopts vcodec=mpeg4:mbd=1:last_pred=2:vstrict=1:threads=2:vmax_b_frames=0:vbitrate=248 -ffourcc DX50 -o "D:\Out\clip.avi")X");
}

// The first pass carries -nosound and no audio options, and the passes otherwise differ in pass=1
// and pass=2. Sample rate "Original" leaves out -srate. Volume 40 gives volume=10, and saturation
// 40 gives 1.3 (40 / 30 to one decimal).
TEST(OptionDeriverTest, TwoPassXvidArchosTaskGivesASilentFirstPassAndAFullSecond) {
  EncoderOptions o = derive(kLine2, context("Archos AV400/PMA400 series"));
  EXPECT_EQ(o.FourCCenc, "XVID");
  EXPECT_EQ(o.Jeune1, 50);
  EXPECT_TRUE(o.twoPass);
  EXPECT_EQ(
      o.Pass1,
      R"X( -subfont-autoscale 3  -subcp "latin1" -font "C:\Temp\Vera.ttf"   -ss  60  -endpos 600  -noodml  -nosound -vf pp=ac,scale=704:384,crop=640:352,eq2=1.0:1.10:0.10:1.3,dsize=-1,harddup  -sws 9  -ofps 23.976  -ovc xvid -xvidencopts vhq=4:max_bframes=2:bitrate=1200:pass=1 -ffourcc XVID -o "D:\Out\clip_Archos.avi")X");
  EXPECT_EQ(
      o.Pass2,
      R"X(  -af volume=10,volnorm,extrastereo=3.6  -oac mp3lame -lameopts mode=2:cbr:br=128   -subfont-autoscale 3  -subcp "latin1" -font "C:\Temp\Vera.ttf"   -ss  60  -endpos 600  -noodml  -vf pp=ac,scale=704:384,crop=640:352,eq2=1.0:1.10:0.10:1.3,dsize=-1,harddup  -sws 9  -ofps 23.976  -ovc xvid -xvidencopts vhq=4:max_bframes=2:bitrate=1200:pass=2 -ffourcc XVID -o "D:\Out\clip_Archos.avi")X");
  // Params is filled for a two-pass job as well, with a longer list of XviD options than the
  // passes get.
  EXPECT_NE(o.Params.find("-xvidencopts nopacked:noqpel:nogmc:notrellis:vhq=4:profile=asp5:"
                          "threads=2:max_bframes=2:bitrate=1200 -ffourcc"),
            std::string::npos);
}

// The filters keep the order volume, volnorm, extrastereo, and -af disappears when none is wanted.
// Volume is divided by four, so 40 gives 10.
TEST(OptionDeriverTest, VolumeNormalisationAndLiveEffect) {
  struct Case {
    std::string volume;
    std::string normalize;
    std::string live;
    std::string expected;  // the audio part before the sample rate
  } cases[] = {
      {"0", "0", "0", " -audio-preload 0.8 -delay 0.1   -srate"},
      {"0", "-1", "0", " -audio-preload 0.8 -delay 0.1  -af volnorm  -srate"},
      {"0", "0", "-1", " -audio-preload 0.8 -delay 0.1  -af extrastereo=3.6  -srate"},
      {"40", "-1", "-1",
       " -audio-preload 0.8 -delay 0.1  -af volume=10,volnorm,extrastereo=3.6  -srate"},
  };
  for (const auto& c : cases) {
    std::string line = withOption(kLine1, 10, c.volume);
    line = withSwitch(line, 13, c.normalize);
    line = withSwitch(line, 12, c.live);
    EXPECT_TRUE(startsWith(derive(line, context("PDA")).Params, c.expected)) << c.volume;
  }
}

// Values close to neutral add no eq2 filter, as the first rows show by scale being followed
// directly by harddup. Otherwise saturation is divided by 30 (72 gives 2.4, 33 gives 1.1), except
// that 36 counts as 1.0. Brightness 80 gives 80 / 200 = 0.40, and contrast 12 gives 1.12.
TEST(OptionDeriverTest, PictureCorrections) {
  struct Case {
    std::string brightness, contrast;
    int saturation;
    std::string device, filterTail;
  } cases[] = {
      {"1", "0", 31, "PDA", "scale=320:240,harddup"},
      {"0", "0", 38, "PDA", "scale=320:240,harddup"},
      {"0", "0", 36, "iRiver H340", "scale=320:240,expand=220:176,harddup"},
      {"80", "5", 72, "PDA", "eq2=1.0:1.5:0.40:2.4,harddup"},
      {"0", "50", 36, "PDA", "eq2=1.0:1.50:0.0:1.0,harddup"},
      {"0", "12", 33, "PDA", "eq2=1.0:1.12:0.0:1.1,harddup"},
  };
  for (const auto& c : cases) {
    std::string line = withSwitch(kLine1, 1, c.brightness);
    line = withOption(line, 15, c.contrast);
    line = withOption(line, 11, std::to_string(c.saturation));
    EXPECT_NE(derive(line, context(c.device)).Params.find(c.filterTail), std::string::npos)
        << c.brightness << " " << c.contrast << " " << c.saturation;
  }
}

// Both an unset crop and the three characters 8:8 are passed over, whereas kLine2's 640:352 does
// become a crop filter.
TEST(OptionDeriverTest, ShortCropGivesNoCropFilter) {
  for (const char* crop : {" ", "8:8"}) {
    EXPECT_EQ(derive(withOption(kLine1, 12, crop), context("PDA")).Params.find("crop="),
              std::string::npos);
  }
}

// The source `3;128;D:\VIDEO_TS\VTS_01` yields three parts, audio stream 128 and the base path,
// and the first file read is the base with _1.vob appended. There is no -ss, as this group carries
// no cut.
TEST(OptionDeriverTest, DvdJobReadsPartsWithDemuxerAndStreamFromSourceField) {
  EncoderOptions o = derive(kDvdLine, context("Archos AV400/PMA400 series"));
  EXPECT_TRUE(o.modeDVD);
  EXPECT_EQ(o.Fichier_depart, R"(D:\VIDEO_TS\VTS_01_1.vob)");
  EXPECT_EQ(o.vobBase, R"(D:\VIDEO_TS\VTS_01)");
  EXPECT_EQ(o.nbVobs, 3);
  EXPECT_NE(o.Params.find(" -demuxer 2 "), std::string::npos);
  EXPECT_NE(o.Params.find(" -aid 128 -srate 44100"), std::string::npos);
  EXPECT_EQ(o.Params.find("-ss"), std::string::npos);

  // Stream 0 means no particular stream is chosen, so -aid is left out altogether.
  std::string noStream = kDvdLine;
  noStream.replace(noStream.find(";128;"), 5, ";0;");
  EXPECT_EQ(derive(noStream, context("PDA")).Params.find("-aid"), std::string::npos);
}

// Switch 10 copies the audio and switch 11 drops it. With a copy, the PDA gets an audio preload of
// 1.0 and the Archos none.
TEST(OptionDeriverTest, AudioOptionsPerDeviceAndSource) {
  std::string copy = withSwitch(kLine1, 10, "-1");
  EXPECT_TRUE(startsWith(derive(copy, context("Archos AV400/PMA400 series")).Params,
                         " -oac copy    -subfont"));  // " -oac copy  " + " " + options
  EXPECT_TRUE(startsWith(derive(copy, context("PDA")).Params, " -oac copy  -audio-preload 1.0 "));
  EXPECT_TRUE(
      startsWith(derive(withSwitch(kLine1, 11, "-1"), context("PDA")).Params, " -nosound  "));

  // The delay is left out for an mkv source, but the extension is compared as written: clip.MKV
  // still gets -delay 0.1. The first clip.mpg in the line is the source, so the output name stays
  // as it was.
  std::string mkv = kLine1;
  mkv.replace(mkv.find("clip.mpg"), 8, "clip.mkv");
  EXPECT_EQ(derive(mkv, context("PDA")).Params.find("-delay"), std::string::npos);
  std::string upperMkv = kLine1;
  upperMkv.replace(upperMkv.find("clip.mpg"), 8, "clip.MKV");
  EXPECT_NE(derive(upperMkv, context("PDA")).Params.find("-delay 0.1"), std::string::npos);

  // The audio format of the source also decides: IMAADPCM drops the delay even for an mpg.
  EncodeContext adpcm = context("PDA");
  adpcm.audioFormatTag = "IMAADPCM";
  EXPECT_EQ(derive(kLine1, adpcm).Params.find("-delay"), std::string::npos);
  EXPECT_NE(derive(withOption(kLine1, 9, "2"), context("PDA")).Params.find(" -aid 2 -srate"),
            std::string::npos);
}

// A copied stream is never decoded, so scaling and other filters have nothing to work on and must
// not appear. Switch 4 is set here as in the two-pass kLine2, yet the copy stays at one pass with
// both pass strings empty.
TEST(OptionDeriverTest, VideoCopyIsSinglePassWithoutFilters) {
  std::string line = withSwitch(withSwitch(kLine1, 2, "-1"), 4, "-1");
  EncoderOptions o = derive(line, context("PDA"));
  EXPECT_FALSE(o.twoPass);
  EXPECT_TRUE(o.Pass1.empty());
  EXPECT_TRUE(o.Pass2.empty());
  EXPECT_TRUE(endsWith(o.Params, R"X(-noodml  -ovc copy -o "D:\Out\clip.avi")X"));
  for (const char* absent : {"-vf", "-sws", "-ofps"})
    EXPECT_EQ(o.Params.find(absent), std::string::npos) << absent;
}

// The device picks the encoder for the same job line: divx4 for the JBMM, lavc for the PDA and the
// AV300. The bitrate of 248 stays the same, written as br= or vbitrate=.
TEST(OptionDeriverTest, EncoderFamilies) {
  EncoderOptions divx = derive(kLine1, context("Archos JBMM10/20 series"));
  EXPECT_NE(divx.Params.find(",harddup  -sws 9   -ovc divx4 -divx4opts q=5:br=248 -ffourcc DX50"),
            std::string::npos);
  EXPECT_NE(divx.Pass1.find("q=5:pass=1:br=248"), std::string::npos);
  EXPECT_NE(divx.Pass2.find("q=5:pass=2:br=248"), std::string::npos);
  EXPECT_EQ(divx.Params.find("dsize"), std::string::npos);

  // turbo belongs to the first pass only. The space after vpass=1 and vpass=2 makes sure nothing
  // follows in the option list.
  EncoderOptions lavc = derive(withSwitch(kLine1, 3, "-1"), context("PDA"));
  EXPECT_NE(lavc.Pass1.find("vcodec=mpeg4:turbo:vhq:vmax_b_frames=2:vbitrate=248:vpass=1 "),
            std::string::npos);
  EXPECT_NE(lavc.Pass2.find("vcodec=mpeg4:vhq:vmax_b_frames=2:vbitrate=248:vpass=2 "),
            std::string::npos);

  // The line still says DIVX; the device alone turns the FourCC into XVID.
  EncoderOptions av300 = derive(kLine1, context("Archos AV100/AV300 series"));
  EXPECT_EQ(av300.FourCCenc, "XVID");
  EXPECT_NE(av300.Params.find("vbitrate=248:vstrict=1 -ffourcc XVID"), std::string::npos);
}

TEST(OptionDeriverTest, SubtitleOptionsAndFontPrefixes) {
  // Subtitle options sit inside the option group, so '-' and ',' travel as _minus_ and _comma_ and
  // are restored only after splitting: My_minus_Films\a_comma_b.srt comes out as My-Films\a,b.srt.
  std::string sub = withOption(kLine1, 4, R"X( _minus_sub "C:\My_minus_Films\a_comma_b.srt" )X");
  EXPECT_NE(derive(sub, context("PDA")).Params.find(R"X(  -sub "C:\My-Films\a,b.srt"  -noodml )X"),
            std::string::npos);
  std::string ifo = withOption(kLine1, 4, R"X( _minus_ifo "D:\V\VTS_01_0.IFO" _minus_sid 2)X");
  EXPECT_NE(
      derive(ifo, context("PDA")).Params.find(R"X( -ifo "D:\V\VTS_01_0.IFO" -sid 2 -noodml )X"),
      std::string::npos);

  // The encoding selects the form of the font options: iso8859-8-i loses its -i and gains
  // -flip-hebrew, other iso8859 names follow -subfont-encoding, utf8 becomes -utf8, and latin1
  // elsewhere goes to -subcp. A numeric SubSize replaces autoscale with a text scale.
  EncodeContext c = context("PDA");
  c.encoding = "iso8859-8-i";
  c.SubSize = "4";
  EXPECT_NE(
      derive(kLine1, c).Params.find(
          R"X( -subfont-text-scale 4  -subfont-encoding iso8859-8 -flip-hebrew -font "C:\Temp\Vera.ttf" )X"),
      std::string::npos);
  c.encoding = "iso8859-2";
  EXPECT_NE(derive(kLine1, c).Params.find(" -subfont-encoding iso8859-2 -font "),
            std::string::npos);
  c.encoding = "utf8";
  EXPECT_NE(derive(kLine1, c).Params.find(" -utf8 -font "), std::string::npos);
  c.FontFile = "ab";  // too short: no font options at all
  EXPECT_NE(derive(kLine1, c).Params.find("br=24    -noodml "), std::string::npos);
}

// Posix paths go in single quotes, and a quote inside one closes the string, adds an escaped quote
// and opens it again: it's.ttf becomes 'it'\''s.ttf'.
TEST(OptionDeriverTest, PosixDialectQuotesEveryPath) {
  EncodeContext c = context("PDA");
  c.FontFile = "/fonts/it's.ttf";
  std::string line = withOption(kLine1, 4, R"X( _minus_sub "/subs/a b.srt" )X");
  line.replace(line.find(R"(D:\Out\clip.avi)"), 15, "/out/my clip.avi");
  EncoderOptions o = derive(line, c, ScriptDialect::posix());
  EXPECT_NE(o.Params.find(R"X(-font '/fonts/it'\''s.ttf' )X"), std::string::npos);
  EXPECT_NE(o.Params.find(" -sub '/subs/a b.srt' "), std::string::npos);
  EXPECT_NE(o.Params.find("-subcp 'latin1'"), std::string::npos);
  // The encoder writes the unfinished file; the check puts it in place.
  EXPECT_TRUE(endsWith(o.Params, " -o '/out/my clip.avi.velmora-part'"));
}

TEST(OptionDeriverTest, FrameRateOfTheJob) {
  // The writer turns commas into points: a comma is not a form this system writes.
  auto commaLine =
      deriveOptions(withSwitch(kLine2, 14, "29,97"), context("PDA"), ScriptDialect::batch());
  EXPECT_FALSE(commaLine.ok());
  // A blank rate, or one with too many characters, gives way to the context's Framerate, so both
  // lines yield 25.000 where kLine2's own 23.976 would be used as it stands.
  EncodeContext c = context("PDA");
  c.Framerate = "25.000";
  EXPECT_NE(derive(withSwitch(kLine2, 14, "23.97600001"), c).Params.find(" -ofps 25.000 "),
            std::string::npos);
  EXPECT_NE(derive(withSwitch(kLine2, 14, " "), c).Params.find(" -ofps 25.000 "),
            std::string::npos);
}

// Each value is refused by the check for its own field, and the error must name that field. Two
// entries fail earlier, on structure: the '-' in "5 -o /etc/x" adds a position to the option
// group, and the comma in "320:240,pp=x" adds a field.
TEST(OptionDeriverTest, HostileValuesBuildNoOptions) {
  struct Case {
    std::string line;
    std::string field;
  } cases[] = {
      {withOption(kLine1, 13, "1;touch X"), "cut start"},
      {withOption(withOption(kLine1, 13, "5"), 14, "5 /etc/x"), "cut length"},
      {withOption(kLine1, 14, "5 -o /etc/x"), "option group"},
      {withSwitch(kLine2, 14, "1&calc"), "frame rate"},
      {withOption(kLine1, 4, R"X( _minus_sub "a" $(touch X) "b" )X"), "subtitle options"},
      {withOption(kLine1, 4, R"X( _minus_sub "a"b.srt" )X"), "subtitle options"},
      {withOption(kLine1, 4, " _minus_sid 1;reboot "), "subtitle options"},
      {withOption(kLine1, 2, "22050 $(id)"), "sample rate"},
      {withOption(kLine1, 3, "24`id`"), "audio bitrate"},
      {withOption(kLine1, 5, "Mono$HOME"), "audio channels"},
      {withOption(kLine1, 9, "1 x"), "audio stream"},
      {withOption(kLine1, 10, "x"), "volume"},
      {withOption(kLine1, 12, "320:240;pp=x"), "crop"},
      {withOption(kLine1, 12, "320:240,pp=x"), "fields"},
      {withOption(kLine1, 15, "0:1"), "contrast"},
      {withSwitch(kLine1, 1, "6'"), "brightness"},
      {withSwitch(kLine1, 9, "yes"), "XviD"},
  };
  for (const auto& c : cases) {
    auto options = deriveOptions(c.line, context("PDA"), ScriptDialect::posix());
    ASSERT_FALSE(options.ok()) << c.line;
    EXPECT_NE(options.error().find(c.field), std::string::npos) << options.error();
  }
  // The picture size is a plain field that neither helper can reach, so it is replaced in the
  // text.
  std::string scale = kLine1;
  scale.replace(scale.find("320x240"), 7, "320x240;x");
  EXPECT_FALSE(deriveOptions(scale, context("PDA"), ScriptDialect::posix()).ok());
}

TEST(OptionDeriverTest, UnsafeSettingsOrMissingPercentageBuildNoOptions) {
  // Here the line is valid and the context holds the bad value, with one bad setting per entry.
  EncodeContext encoding = context("PDA");
  encoding.encoding = "iso8859-1 -o /tmp/x";
  EncodeContext size = context("PDA");
  size.SubSize = "3;id";
  EncodeContext framerate = context("PDA");
  framerate.Framerate = "25;id";
  // A rate this long is not used, so the context's Framerate is the one that gets examined.
  const std::string longRate = withSwitch(kLine2, 14, "123456789");
  for (const auto& [line, c] : {std::pair{std::string(kLine1), encoding},
                                {std::string(kLine1), size},
                                {longRate, framerate}})
    EXPECT_FALSE(deriveOptions(line, c, ScriptDialect::posix()).ok()) << line;

  // Cutting at the last comma removes the sixth field, the percentage.
  std::string noPercentage(kLine1);
  noPercentage.resize(noPercentage.rfind(','));
  auto missing = deriveOptions(noPercentage, context("PDA"), ScriptDialect::batch());
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("percentage"), std::string::npos);
}

}  // namespace
}  // namespace velmora
