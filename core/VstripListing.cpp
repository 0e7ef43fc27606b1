/*
 * Copies what a DVD listing says into the caller's records, line by line. applyVstripListing
 * clears the old duration and subtitles, strips the label from a line it recognises and stores the
 * rest, leaving audio and duration lines to two helpers. The running duration lives in VidInfo
 * between lines, and the first bad one ends the reading.
 */
#include "core/VstripListing.h"

#include <limits>

#include "core/Sarouk.h"
#include "core/Text.h"

namespace velmora {
namespace {

// The stream's codec goes after the audio item whose id the fourth word
// names ("Stream 128" becomes "Stream 128 (AC3)").
void nameAudioCodec(std::string_view rest, std::vector<std::string>& audioStreams) {
  const std::string id = Sar_ExtraitMot(rest, 4, ',');
  const std::string codec = Sar_ExtraitMot(rest, 1, ',');
  // Items are compared without "Stream ", so an item already named, now "128 (AC3)", no longer
  // equals "128" and a repeated line adds nothing.
  for (auto& item : audioStreams)
    if (replaceAllIgnoreCase(item, "Stream ", "") == id) item += " (" + codec + ")";
}

Status addDuration(std::string_view line, std::string_view rest, EnumVid& VidInfo,
                   long long& Vidsize) {
  // Starting from the stored total makes the lines add up: 1:2:3 after the label adds 3600 + 120 +
  // 3 = 3723 seconds.
  long long seconds = VidInfo.dsMediaDuration;
  const long long weights[] = {3600, 60, 1};
  for (int word = 2; word <= 4; ++word) {
    const std::string text = Sar_ExtraitMot(rest, word, ':');
    auto number = parseWholeNumber(trim(text));
    // The upper limit keeps the sum far inside long long: one line adds at most 3661000000
    // seconds.
    if (!number || *number < 0 || *number > 1000000)
      return fail("DVD listing line \"" + std::string(line) + "\": '" + text +
                  "' is not a whole number");
    seconds += *number * weights[word - 2];
  }
  if (seconds > std::numeric_limits<int>::max())
    return fail("DVD listing line \"" + std::string(line) + "\": duration out of range");
  // Both totals are written after the checks, so a bad line leaves them unchanged.
  VidInfo.dsMediaDuration = static_cast<int>(seconds);
  Vidsize = seconds * 1000;
  return Status::success();
}

}  // namespace

Status applyVstripListing(std::string_view listingText, EnumVid& VidInfo,
                          std::vector<std::string>& audioStreams,
                          std::vector<std::string>& dvdSubtitles, long long& Vidsize) {
  VidInfo.dsMediaDuration = 0;
  dvdSubtitles.clear();
  for (const auto& rawLine : split(listingText, '\n')) {
    std::string_view line = rawLine;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Sar_StringInString(line, "Audio: ") && !Sar_StringInString(line, "DTS")) {
      nameAudioCodec(replaceAllIgnoreCase(line, "Audio: ", ""), audioStreams);
    } else if (Sar_StringInString(line, "Duration: ")) {
      Status added =
          addDuration(line, replaceAllIgnoreCase(line, "Duration: ", ""), VidInfo, Vidsize);
      if (!added) return added;
    } else if (Sar_StringInString(line, "Video: ")) {
      VidInfo.dsMediaVideoComp = Sar_ExtraitMot(replaceAllIgnoreCase(line, "Video: ", ""), 1, ',');
    } else if (Sar_StringInString(line, "Subtitle: ")) {
      dvdSubtitles.push_back(replaceAllIgnoreCase(line, "Subtitle: ", ""));
    }
  }
  return Status::success();
}

}  // namespace velmora
