/*
 * Builds MEncoder command-line text from a task record and the current settings. deriveOptions
 * first refuses values that may not reach a command line, then lets one helper after another fill
 * the shared Pieces and EncoderOptions, and encoderFamily finally joins the fragments into Params,
 * Pass1 and Pass2. The helpers depend on their order: formPieces appends to the subtitle text
 * already in optionsSup and sets the source name, volume and audio track that audioOptions reads.
 * The fragments bring their own blanks, commas and colons, so a change to one must keep its
 * separators.
 */
#include "core/OptionDeriver.h"

#include <cctype>

#include "core/JobFiles.h"
#include "core/Sarouk.h"
#include "core/ScriptBuilder.h"
#include "core/SourceNames.h"
#include "core/TaskLine.h"
#include "core/Text.h"

namespace velmora {
namespace {

bool containsAny(std::string_view text, std::initializer_list<std::string_view> parts) {
  for (auto part : parts)
    if (Sar_StringInString(text, part)) return true;
  return false;
}

// The last three names are compared whole: a substring test for "PC" would also take "PocketPC".
bool isArchosCodecDevice(std::string_view device) {
  return containsAny(device, {"AV300", "AV400", "AV500", "AV700", "Archos 404", "Archos 504",
                              "Archos 604", "Gmini", "Generic"}) ||
         device == "PC" || device == "HomeCinema" || device == "High Definition TV";
}

// fontPrefix writes some encoding names without quotes, so blanks, quotes and shell characters
// must fail here. An empty text passes. The cast matters because std::isalnum is undefined for
// negative char values.
bool isEncodingName(std::string_view text) {
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
      return false;
  return true;
}

// Values of the current settings that reach the command line.
Status checkContext(const EncodeContext& c, const TaskRecord& task) {
  if (!isEncodingName(c.encoding))
    return fail("Subtitle encoding \"" + c.encoding + "\" is not a code page name");
  if (!(c.SubSize.empty() || c.SubSize == "auto" || isFrameRateText(c.SubSize)))
    return fail("Subtitle size \"" + c.SubSize + "\" is not \"auto\" or a number");
  if (c.FontFile.find('\0') != std::string::npos) return fail("Subtitle font path holds a NUL");
  // Tests the very text encoderFlags will write after -ofps; without forcedFramerate no rate is
  // written, so a malformed one does no harm.
  if (task.switches.forcedFramerate && !isFrameRateText(jobFramerate(task, c.Framerate)))
    return fail("Frame rate \"" + jobFramerate(task, c.Framerate) + "\" is not a number");
  return Status::success();
}

// Fragments of the command line; one left empty simply drops out of the joined text. Those for
// xvid end in ":", those for lavc begin with it, and bitexact begins with ":" because it follows
// the bitrate in both.
struct Pieces {
  std::string bitexact, volume, aid, optionsSup, cropOption, eq2, rotate, ivtc, deinterlace,
      bframes, vhq, fps, paudio, vf, br;
};

void fourCC(const TaskRecord& t, const EncodeContext& c, EncoderOptions& o, Pieces& p) {
  const bool av300 = Sar_StringInString(c.Device, "AV300");
  if (t.switches.xvid) {
    o.FourCCenc = "XVID";
    if (av300) p.bitexact = ":noqpel:nogmc";
  } else {
    o.FourCCenc = isArchosCodecDevice(c.Device) ? "XVID" : "DX50";
    if (av300) p.bitexact = ":vstrict=1";
  }
}

// Subtitle options in their re-quoted form: the paths go through the dialect.
std::string subtitleText(const SubtitleOption& s, const ScriptDialect& d) {
  // Later options are appended directly to this text. The DvdTrack form has no closing blank and
  // relies on the next fragment opening with one, as " -demuxer 2 " and " -noodml " do.
  switch (s.kind) {
    case SubtitleKind::None:
      return " ";
    case SubtitleKind::ExternalFile:
      return " -sub " + d.quote(s.path) + " ";
    case SubtitleKind::EmbeddedStream:
      return "-sid " + s.stream + " ";
    case SubtitleKind::DvdTrack:
      return " -ifo " + d.quote(s.path) + " -sid " + s.stream;
  }
  return " ";
}

void volumeFilter(const TaskRecord& t, Pieces& p) {
  // Whole-number division: a volume of 10 gives "volume=2", and 0 to 3 give "volume=0". That zero
  // step is removed below: alone it leaves no -af option, and with normalize on " -af
  // volume=0,volnorm" becomes " -af volnorm".
  std::string v = " -af volume=" + std::to_string(t.volume / 4);
  if (t.switches.normalize) v += ",volnorm";
  if (t.switches.live) v += ",extrastereo=3.6";
  p.volume = v == " -af volume=0" ? "" : replaceAllIgnoreCase(v, "volume=0,", "");
}

void formPieces(const TaskRecord& t, EncoderOptions& o, Pieces& p) {
  o.modeDVD = t.dvd;
  if (!t.dvd) {
    o.Fichier_depart = t.source;
    // A single blank is how a task says "no cut"; start and length must both be given for either
    // to be written.
    const bool cut = t.cutStart != " " && t.cutLength != " ";
    if (cut) p.optionsSup += " -ss  " + t.cutStart + " " + " -endpos " + t.cutLength + " ";
    if (t.audioStream != "0") p.aid = "-aid " + t.audioStream;
  } else {
    p.optionsSup += " -demuxer 2 ";
    // A DVD source is a base name whose parts are numbered from 1; the first part stands for the
    // source, while vobBase and nbVobs describe the whole set.
    o.Fichier_depart = t.source + "_1.vob";
    o.nbVobs = t.nbVobs;
    o.vobBase = t.source;
    if (t.audioStream != "0") p.aid = "-aid " + t.audioStream;
  }
  volumeFilter(t, p);
}

std::string brightnessText(int b) {
  // Writes b / 2 as two digits, which the caller puts behind "0.": 36 gives "18", so 0.18, and 10
  // gives "05", so 0.05. Zero is shortened to "0" so that the neutral eq2 text can be recognised.
  std::string text = std::to_string(b / 20) + std::to_string(b / 2 - (b / 20) * 10);
  return text == "00" ? "0" : text;
}

std::string saturationText(int c) {
  // Writes c / 3 as tenths: 45 gives "1.5". Values 36 to 38 give "1.2", which is replaced by
  // "1.0", the saturation that pictureFilters takes as neutral.
  std::string text = std::to_string(c / 30) + "." + std::to_string(c / 3 - (c / 30) * 10);
  return text == "1.2" ? "1.0" : text;
}

void pictureFilters(const TaskRecord& t, const EncodeContext& c, Pieces& p) {
  const std::string cropPart = t.crop.size() < 5 ? "" : ",crop=" + t.crop;
  p.cropOption =
      "scale=" + std::to_string(t.scaleWidth) + ":" + std::to_string(t.scaleHeight) + cropPart;
  p.eq2 = ",eq2=1.0:1." + t.contrast + ":0." + brightnessText(t.brightness) + ":" +
          saturationText(t.saturation);
  // The neutral filter is found by comparing text, so this literal must follow any change in how
  // the numbers above are formatted.
  if (p.eq2 == ",eq2=1.0:1.0:0.0:1.0") p.eq2.clear();
  if (c.Orientation == "Droite") p.rotate = ",rotate=2";
  if (c.Orientation == "Gauche") p.rotate = ",rotate=1";
  if (t.switches.ivtc) p.ivtc = "pullup,softskip,";
  if (t.switches.deinterlace) p.deinterlace = "pp=lb,";
  // Comes after the clearing above, so the padding stays even when the eq2 filter itself was
  // dropped.
  if (c.Device == "iRiver H340") p.eq2 += ",expand=220:176";
  // Deinterlacing comes before scaling, which would blend the lines of the two fields. Scale,
  // crop, rotate and expand keep the order that encodedPicture in core/OutputCheck.cpp follows to
  // predict the size.
  p.vf = " -vf pp=ac," + p.deinterlace + p.ivtc + p.cropOption + p.rotate + p.eq2;
}

void encoderFlags(const TaskRecord& t, const EncodeContext& c, Pieces& p) {
  const bool xvid = t.switches.xvid;
  if (xvid)
    p.bframes = t.switches.bFrames ? "max_bframes=2:" : "max_bframes=0:";
  else
    p.bframes = t.switches.bFrames ? ":vmax_b_frames=2" : ":vmax_b_frames=0";
  if (t.switches.vhq)
    p.vhq = xvid ? "nopacked:noqpel:nogmc:notrellis:vhq=4:profile=asp5:threads=2:"
                 : ":v4mv:mbd=2:trell:dia=-1:last_pred=3:vqcomp=0.6:vstrict=1:threads=2";
  else
    p.vhq = xvid ? "nopacked:noqpel:nogmc:notrellis:profile=asp5:threads=2:"
                 : ":mbd=1:last_pred=2:vstrict=1:threads=2";
  p.fps = t.switches.forcedFramerate ? " -ofps " + jobFramerate(t, c.Framerate) + " " : " ";
  // A linear scale in kbit/s: quality 50 gives 780. The value is widened before the
  // multiplication, so a large quality does not overflow an int.
  p.br = std::to_string(static_cast<long long>(t.quality) * 14 + 80);
}

std::string fontPrefix(const EncodeContext& c, const ScriptDialect& d) {
  const std::string textScale = c.SubSize.empty() || c.SubSize == "auto"
                                    ? " -subfont-autoscale 3 "
                                    : " -subfont-text-scale " + c.SubSize + " ";
  const std::string font = " -font " + d.quote(c.FontFile) + " ";
  const std::string& e = c.encoding;
  if (e == "unicode") return textScale + " -unicode" + font;
  if (e == "utf8") return textScale + " -utf8" + font;
  // The two "-i" names must be tested before the general iso8859 case and the -subcp fallback,
  // which would pass the suffix on as part of the name and leave out -flip-hebrew.
  if (e == "iso8859-8-i") return textScale + " -subfont-encoding iso8859-8 -flip-hebrew" + font;
  if (e == "cp1255-i") return textScale + " -subfont-encoding cp1255 -flip-hebrew" + font;
  if (Sar_StringInString(e, "iso8859")) return textScale + " -subfont-encoding " + e + font;
  return textScale + " -subcp " + d.quote(e) + font;
}

std::string extensionOf(std::string_view path) {
  size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? "" : std::string(path.substr(dot));
}

void audioOptions(const TaskRecord& t, const EncodeContext& c, const EncoderOptions& o, Pieces& p) {
  const JobSwitches& s = t.switches;
  std::string a;
  // noAudio wins over audioCopy. The volume filter is written only in the encoding branch, since a
  // filter needs decoded sound.
  if (s.noAudio) {
    a = " -nosound ";
  } else if (s.audioCopy) {
    a = " -oac copy  -audio-preload 1.0 ";
  } else {
    const bool handheld = containsAny(
        c.Device, {"Palm", "PocketPC", "PDA", "AV500", "AV700", "Archos 404", "Archos 504",
                   "Archos 604", "AV400", "Gmini", "Generic", "Smartphone"});
    a = (handheld ? " -audio-preload 0.8 -delay 0.1 " : " ") + p.volume + " " + p.aid;
    if (t.sampleRate != "Original" && t.sampleRate != "original frequency")
      a += " -srate " + t.sampleRate;
    a += " -oac mp3lame -lameopts mode=";
    a += (t.channels == "Stereo" ? "2:cbr:br=" : "3:cbr:br=") + t.audioBitrate + " ";
  }
  // Works on the finished text, so it also takes back the delay and preload that the handheld
  // branch or the copy branch has just written.
  if (Sar_StringInString(c.Device, "Archos")) {
    for (auto option : {" -delay 0.1", " -audio-preload 0.8", " -audio-preload 1.0"})
      a = replaceAllIgnoreCase(a, option, "");
  }
  // Needs the source name formPieces has set; for a DVD that is the first part, so the extension
  // is ".vob".
  const std::string ext = extensionOf(o.Fichier_depart);
  const bool noDelay = ext == ".rm" || ext == ".rmvb" || ext == ".rv" || ext == ".mkv" ||
                       ext == ".mov" || ext == ".qt" ||
                       toLowerAscii(c.audioFormatTag) == "imaadpcm";
  if (noDelay) a = replaceAllIgnoreCase(a, " -delay 0.1", "");
  p.paudio = a;
}

void encoderFamily(const TaskRecord& t, const EncodeContext& c, const ScriptDialect& d,
                   EncoderOptions& o, const Pieces& p) {
  const std::string head = p.paudio + " " + p.optionsSup;
  // The first pass only gathers video statistics, so it runs without sound and leaves the audio
  // options out; the second pass writes them.
  const std::string headPass1 = p.optionsSup + " -nosound";
  // The encoder writes the job's unfinished file, never the output itself.
  const std::string written =
      d.quote(jobFiles(o.fich, usesContainerStep(c.Device, c.preview), d).encoded);
  const std::string ending = " -ffourcc " + o.FourCCenc + " -o " + written;
  // A copied video takes no filters, codec options or FourCC. Pass1 and Pass2 are left untouched,
  // which fits twoPass being false for such a job.
  if (t.switches.videoCopy) {
    o.Params = head + " -ovc copy -o " + written;
    return;
  }
  // Tested before the xvid switch, so these devices get divx4 whatever the switch says.
  if (containsAny(c.Device, {"JBMM", "Gemsoc"})) {
    const std::string tail = p.vf + ",harddup  -sws 9 " + p.fps + " -ovc divx4 -divx4opts q=5:";
    o.Params = head + tail + "br=" + p.br + ending;
    o.Pass1 = headPass1 + tail + "pass=1:br=" + p.br + ending;
    o.Pass2 = head + tail + "pass=2:br=" + p.br + ending;
  } else if (t.switches.xvid) {
    const std::string tail =
        p.vf + ",dsize=-1,harddup  -sws 9 " + p.fps + " -ovc xvid -xvidencopts ";
    const std::string rate = p.bframes + "bitrate=" + p.br;
    o.Params = head + tail + p.vhq + rate + p.bitexact + ending;
    // Both passes use a fixed "vhq=4:" in place of the vhq fragment. With B-frames off and quality
    // 50 the line goes on "max_bframes=0:bitrate=780:pass=1".
    o.Pass1 = headPass1 + tail + "vhq=4:" + rate + ":pass=1" + p.bitexact + ending;
    o.Pass2 = head + tail + "vhq=4:" + rate + ":pass=2" + p.bitexact + ending;
  } else {
    const std::string tail =
        p.vf + ",harddup  -sws 9 " + p.fps + " -ovc lavc -lavcopts vcodec=mpeg4";
    const std::string rate = p.bframes + ":vbitrate=" + p.br;
    o.Params = head + tail + p.vhq + rate + p.bitexact + ending;
    // turbo speeds up the first pass only; the second makes the final picture and leaves it out.
    o.Pass1 = headPass1 + tail + ":turbo:vhq" + rate + ":vpass=1" + p.bitexact + ending;
    o.Pass2 = head + tail + ":vhq" + rate + ":vpass=2" + p.bitexact + ending;
  }
}

}  // namespace

std::string jobFramerate(const TaskRecord& task, std::string_view currentFramerate) {
  const std::string& box = task.framerateBox;
  // "23,976" has six characters and is taken, giving "23.976". An empty box also counts as chosen;
  // only the single blank or a longer text falls back.
  const std::string_view chosen = (box == " " || box.size() > 8) ? currentFramerate : box;
  return replaceAll(chosen, ",", ".");
}

Result<EncoderOptions> deriveOptions(const TaskRecord& task, const EncodeContext& context,
                                     const ScriptDialect& dialect) {
  // Must come before the percentage is dereferenced for Jeune1 below.
  if (!task.percentage) return fail("Task line: the percentage field is missing");
  if (Status st = checkContext(context, task); !st) return st.takeError();

  EncoderOptions o;
  Pieces p;
  fourCC(task, context, o, p);
  o.fich = taskOutputPath(task);
  o.Jeune1 = *task.percentage;
  o.twoPass = task.switches.twoPass && !task.switches.videoCopy;
  // An assignment, not an append: it has to run before the other steps that add to optionsSup.
  p.optionsSup = subtitleText(task.subtitle, dialect);
  formPieces(task, o, p);
  pictureFilters(task, context, p);
  encoderFlags(task, context, p);
  // The font options go in front of the subtitle options; a path of two characters or fewer counts
  // as no font.
  if (context.FontFile.size() > 2) p.optionsSup = fontPrefix(context, dialect) + p.optionsSup;
  p.optionsSup += " -noodml ";
  audioOptions(task, context, o, p);
  encoderFamily(task, context, dialect, o, p);
  return o;
}

Result<EncoderOptions> deriveOptions(std::string_view taskLine, const EncodeContext& context,
                                     const ScriptDialect& dialect) {
  auto task = readTaskLine(taskLine);
  if (!task) return task.takeError();
  return deriveOptions(*task, context, dialect);
}

}  // namespace velmora
