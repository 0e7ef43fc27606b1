#pragma once

// The verdict pictures of the file information window and the rules that set
// them: for an Archos player, each property of the source is judged against
// what the player can play. A verdict is accepted, rejected or doubtful, with
// a hint that says why; a failed detection locks its picture.
//
// Pure rules over the window's field texts and the media record, so every
// device row is tested without a window.

#include <array>
#include <string>
#include <string_view>

#include "core/MediaInfo.h"
#include "core/Result.h"

namespace velmora {

enum class Verdict { None, Accepted, Rejected, Doubtful };

// The template picture of the window that shows a verdict ("" for None).
const char* verdictTemplate(Verdict verdict);  // Image15, Image16, Image1

// One verdict picture beside a field.
struct VerdictPicture {
  Verdict verdict = Verdict::None;
  std::string hint;        // tooltip, and the text of the click message
  bool hintShown = false;  // the tooltip is on
  // True after clearing and after an accepted verdict, false after a
  // rejected one; a doubtful verdict leaves it. Later rules read it.
  bool accepted = true;

  bool operator==(const VerdictPicture&) const = default;
};

// The fourteen verdict pictures, by the field they judge.
enum class Judged {
  Compressor,    // Image6    (Edit9)
  FourCC,        // Image3    (Edit5)
  Width,         // Image4    (Edit6)
  Height,        // Image5    (Edit7)
  Duration,      // Image2    (Edit4)
  FrameRate,     // Image7    (Edit12)
  VideoBitrate,  // Image8    (Edit14)
  PixelRate,     // Image9    (Edit16)
  Aspect,        // futureImage1 (Edit17)
  AudioCodec,    // Image10   (Edit10)
  AudioBitrate,  // Image14   (Edit15)
  Channels,      // Image12   (Edit13)
  Streams,       // Image13   (Edit8)
  Frequency,     // Image11   (Edit11)
};
inline constexpr std::size_t kJudgedCount = 14;
const char* pictureName(Judged judged);  // the picture's object name

class VerdictPictures {
 public:
  // `shortDevice` ends every hint ("... supported by your Archos").
  explicit VerdictPictures(std::string shortDevice = "Archos") : device_(std::move(shortDevice)) {}

  // Accept, reject, doubt: `message` (a text name such as "Lang_Width", or
  // "" for the verdict's default text) + " " + the short device name becomes
  // the hint. A picture whose hint is the failed-detection text keeps it.
  void Yes(Judged p, std::string_view message = "");
  void No(Judged p, std::string_view message = "");
  void Bof(Judged p, std::string_view message = "");
  void Clearer(Judged p);
  void clearAll();

  const VerdictPicture& operator[](Judged p) const { return pictures_[index(p)]; }
  const std::array<VerdictPicture, kJudgedCount>& all() const { return pictures_; }
  const std::string& shortDevice() const { return device_; }

 private:
  static std::size_t index(Judged p) { return static_cast<std::size_t>(p); }
  void set(Judged p, Verdict verdict, std::string_view message, const char* fallback);

  std::string device_;
  std::array<VerdictPicture, kJudgedCount> pictures_{};
};

// Cleans a field: an empty text, "UNKNOWN" in any case or "0" becomes
// "Unknown" (`kind` 1) or "0" (`kind` 0), and for an Archos player its
// picture becomes doubtful with the failed-detection text, which locks it.
void Nettoyer(std::string& field, VerdictPictures& pictures, Judged picture, int kind);

// The texts of the window's fields that the judgement reads.
struct JudgedFields {
  std::string FourCC;      // Edit5
  std::string width;       // Edit6
  std::string height;      // Edit7
  std::string audioCodec;  // Edit10 ("MP3" for MPEGLAYER3)
  std::string channels;    // Edit13 ("Stereo", "Mono" or a number)
  std::string streams;     // Edit8
  std::string frequency;   // Edit11
};

// The judgement for an Archos player (`device`, the full name, whose short
// name is "Archos"): video and audio codec, variable audio bit rate, then the
// device's own row of limits, in that order. Devices without a row of their
// own get the codec and bit-rate rules only. A width, height or frequency
// that is not a whole number ends the judgement at that rule, with an error
// naming the text; the verdicts set so far stay.
Status judgeForArchos(const std::string& device, const JudgedFields& fields, const EnumVid& info,
                      long long pixelRate, VerdictPictures& pictures);

}  // namespace velmora
