/*
 * Judges a source's field texts and media record against the limits of an Archos player and stores
 * the results as pictures with hints. judgeForArchos runs the codec and variable bit rate rules,
 * then deviceRow with the limits rowOf finds for the device. Verdicts pass through
 * VerdictPictures::set, which respects locked pictures and keeps the accepted flag that later
 * rules read, so the order of the rules matters. Nettoyer must run before the judgement for its
 * lock to hold.
 */
#include "media/FileInfoVerdicts.h"

#include <optional>

#include "core/LangTexts.h"
#include "core/Text.h"

namespace velmora {
namespace {

// A player's row of limits. A width or height with a doubtful band is
// doubtful up to `doubtful`, rejected above, and accepted up to `limit`.
struct SizeRule {
  long long limit;
  long long doubtful = 0;  // 0: no doubtful band
};

struct DeviceRow {
  double frameRate;
  SizeRule width;
  SizeRule height;
  // Exclusive, unlike the pixel rate: with 3600 here, a bit rate of 3600 is already doubtful.
  long long videoBitrate;  // accepted below
  long long pixelRate;     // accepted up to
  int audioBitrate;        // doubtful above (or below 32)
  bool divxOnly = false;   // only the DivX FourCCs play
};

// The full device name must match exactly, letter case included. The rows are static, so the
// returned pointer stays valid; null means the device has no row.
const DeviceRow* rowOf(const std::string& device) {
  static const DeviceRow av300{32, {640}, {480}, 3600, 5900000, 256};
  static const DeviceRow av400{32, {720}, {576}, 3600, 10200000, 320};
  static const DeviceRow gmini{32, {640, 720}, {480, 560}, 3600, 7800000, 320};
  static const DeviceRow jbmm{25.0, {352}, {288}, 2400, 2600000, 256, true};
  if (device == "Archos AV100/AV300 series") return &av300;
  if (device == "Archos AV400/PMA400 series" || device == "Archos AV500/Gmini500 series" ||
      device == "Archos AV700 series")
    return &av400;
  if (device == "Archos Gmini400") return &gmini;
  if (device == "Archos JBMM10/20 series") return &jbmm;
  return nullptr;
}

Result<long long> wholeNumber(const std::string& text) {
  if (auto number = parseWholeNumber(text)) return *number;
  return fail("'" + text + "' is not a valid whole number");
}

// Keeps references to the fields, the record and the pictures, so all three must outlive it;
// judgeForArchos uses it within one call.
class Judgement {
 public:
  Judgement(const JudgedFields& f, const EnumVid& info, long long pixelRate, VerdictPictures& p)
      : f_(f), info_(info), pixelRate_(pixelRate), p_(p) {}

  void videoCodec() {
    const std::string fourCC = toUpperAscii(f_.FourCC);
    if (fourCC == "DX50" || fourCC == "DIVX" || fourCC == "XVID" || fourCC == "FFMP") {
      p_.Yes(Judged::FourCC);
      p_.Yes(Judged::Compressor);
    } else {
      p_.No(Judged::Compressor, "Lang_VideoCodec");
      p_.No(Judged::FourCC, "Lang_VideoCodec");
    }
  }

  void audioCodec() {
    const std::string codec = toUpperAscii(f_.audioCodec);
    if (codec == "MP3")
      p_.Yes(Judged::AudioCodec);
    else if (codec == "ADPCM" || codec == "IMAADPCM")
      p_.Bof(Judged::AudioCodec, "Lang_BOF");
    else
      p_.No(Judged::AudioCodec, "Lang_AudioCodec");
  }

  void variableBitrate() {
    // The rejection also clears the accepted flag, which makes deviceRow skip its own audio bit
    // rate test and keep this hint.
    if (info_.dsMediaAudioVBR) p_.No(Judged::AudioBitrate, "Lang_VBR");
  }

  // Stops at the first text that is not a whole number. A bad width leaves the height and
  // everything after it unjudged, while the codec, duration, aspect and frame rate verdicts
  // remain.
  Status deviceRow(const DeviceRow& row) {
    // Runs after videoCodec and replaces its verdict: XVID, accepted there, ends up rejected on a
    // DivX-only player.
    if (row.divxOnly) divxCodec();
    p_.Yes(Judged::Duration);
    p_.Yes(Judged::Aspect);
    if (info_.FPS <= row.frameRate)
      p_.Yes(Judged::FrameRate);
    else
      p_.No(Judged::FrameRate, "Lang_FPS");
    auto width = wholeNumber(f_.width);
    if (!width) return width.takeError();
    size(Judged::Width, *width, row.width, "Lang_Width");
    auto height = wholeNumber(f_.height);
    if (!height) return height.takeError();
    size(Judged::Height, *height, row.height, "Lang_Height");
    // Must follow both size verdicts, because it reads the accepted flag they leave.
    multipleOf16(Judged::Width, *width);
    multipleOf16(Judged::Height, *height);
    if (info_.dsMediaBitrate < row.videoBitrate)
      p_.Yes(Judged::VideoBitrate);
    else
      p_.Bof(Judged::VideoBitrate, "Lang_Bitrate");
    if (pixelRate_ <= row.pixelRate)
      p_.Yes(Judged::PixelRate);
    else
      p_.No(Judged::PixelRate, "Lang_PPS");
    if (f_.streams == "1")
      p_.Yes(Judged::Streams);
    else
      p_.No(Judged::Streams);
    auto hertz = wholeNumber(f_.frequency);
    if (!hertz) return hertz.takeError();
    // Both bounds are themselves accepted: 44100 and 11025 pass, 48000 is doubtful.
    if (*hertz > 44100 || *hertz < 11025)
      p_.Bof(Judged::Frequency);
    else
      p_.Yes(Judged::Frequency);
    if (f_.channels == "Stereo")
      p_.Yes(Judged::Channels);
    else
      p_.No(Judged::Channels);
    // Softens the rejection just set for anything but stereo. The verdict becomes doubtful, but
    // the accepted flag stays false.
    if (f_.channels == "Mono") p_.Bof(Judged::Channels);
    if (p_[Judged::AudioBitrate].accepted) {
      const int kbits = info_.dsMediaAudioBitrate;
      if (kbits > row.audioBitrate || kbits < 32)
        p_.Bof(Judged::AudioBitrate);
      else
        p_.Yes(Judged::AudioBitrate);
    }
    return Status::success();
  }

 private:
  void divxCodec() {
    const std::string fourCC = toUpperAscii(f_.FourCC);
    if (fourCC == "DX50" || fourCC == "DIVX") {
      p_.Yes(Judged::FourCC);
      p_.Yes(Judged::Compressor);
    } else {
      p_.No(Judged::FourCC, "Lang_VideoCodec");
      p_.No(Judged::Compressor, "Lang_VideoCodec");
    }
  }

  // Without a doubtful band a single comparison decides. With one, the band is judged first and
  // the accepted range then overrides it. For a limit of 640 and a band up to 720, 640 is
  // accepted, 700 is doubtful and 721 is rejected.
  void size(Judged p, long long value, const SizeRule& rule, const char* tooLarge) {
    if (rule.doubtful == 0) {
      if (value <= rule.limit)
        p_.Yes(p);
      else
        p_.No(p, tooLarge);
      return;
    }
    if (value <= rule.doubtful)
      p_.Bof(p);
    else
      p_.No(p, tooLarge);
    if (value <= rule.limit) p_.Yes(p);
  }

  // Only a size the player accepts so far is worth the warning.
  void multipleOf16(Judged p, long long value) {
    // A width of 360 leaves a remainder of 8 and turns doubtful, while 352 is 22 x 16 and keeps
    // its verdict. A size in the doubtful band can get here too, since doubt does not clear the
    // flag; its hint is then replaced.
    if (p_[p].accepted && value % 16 != 0) p_.Bof(p, "Lang_DivideBy16");
  }

  const JudgedFields& f_;
  const EnumVid& info_;
  long long pixelRate_;
  VerdictPictures& p_;
};

}  // namespace

const char* verdictTemplate(Verdict verdict) {
  switch (verdict) {
    case Verdict::Accepted:
      return "Image15";
    case Verdict::Rejected:
      return "Image16";
    case Verdict::Doubtful:
      return "Image1";
    case Verdict::None:
      break;
  }
  return "";
}

const char* pictureName(Judged judged) {
  // Indexed by the enum value, so the order must follow Judged exactly.
  static constexpr const char* kNames[kJudgedCount] = {
      "Image6", "Image3",       "Image4",  "Image5",  "Image2",  "Image7",  "Image8",
      "Image9", "futureImage1", "Image10", "Image14", "Image12", "Image13", "Image11"};
  return kNames[static_cast<std::size_t>(judged)];
}

void VerdictPictures::set(Judged p, Verdict verdict, std::string_view message,
                          const char* fallback) {
  // The lock is no separate flag: a picture counts as locked when its hint equals the
  // failed-detection text plus the device name. The test precedes every assignment, so a locked
  // picture keeps its verdict, hint and accepted flag.
  VerdictPicture& picture = pictures_[index(p)];
  // A failed detection is never overwritten.
  if (picture.hint == Lang("Lang_FAILED") + " " + device_) return;
  picture.verdict = verdict;
  picture.hint = Lang(message.empty() ? std::string_view(fallback) : message) + " " + device_;
  picture.hintShown = true;
  if (verdict == Verdict::Accepted) picture.accepted = true;
  if (verdict == Verdict::Rejected) picture.accepted = false;
}

void VerdictPictures::Yes(Judged p, std::string_view message) {
  set(p, Verdict::Accepted, message, "Lang_OK");
}
void VerdictPictures::No(Judged p, std::string_view message) {
  set(p, Verdict::Rejected, message, "Lang_KO");
}
void VerdictPictures::Bof(Judged p, std::string_view message) {
  set(p, Verdict::Doubtful, message, "Lang_BOF");
}
// Resetting the whole picture empties the hint as well, which lifts the lock.
void VerdictPictures::Clearer(Judged p) { pictures_[index(p)] = VerdictPicture{}; }
void VerdictPictures::clearAll() { pictures_.fill(VerdictPicture{}); }

void Nettoyer(std::string& field, VerdictPictures& pictures, Judged picture, int kind) {
  // A usable text leaves both field and picture untouched. A "0" with kind 1 becomes "Unknown",
  // and "unknown" with kind 0 becomes "0".
  if (!field.empty() && !equalsIgnoreCase(field, "UNKNOWN") && field != "0") return;
  field = kind == 1 ? "Unknown" : "0";
  if (pictures.shortDevice() == "Archos") pictures.Bof(picture, "Lang_FAILED");
}

Status judgeForArchos(const std::string& device, const JudgedFields& fields, const EnumVid& info,
                      long long pixelRate, VerdictPictures& pictures) {
  Judgement judgement(fields, info, pixelRate, pictures);
  judgement.videoCodec();
  judgement.audioCodec();
  judgement.variableBitrate();
  // The row comes last because it refines what the general rules set.
  if (const DeviceRow* row = rowOf(device)) return judgement.deviceRow(*row);
  return Status::success();
}

}  // namespace velmora
