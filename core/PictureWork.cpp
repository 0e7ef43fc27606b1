/*
 * Judges from a source's average video rate and decoder name whether deblocking is worth its cost,
 * and edits the encoder's option texts to suit. The measured rate is meant for the deblocking
 * decision, whose answer the filter rewrite takes as its flag; the thread rewrite stands apart.
 * Both rewrites split the text, edit the pieces and join them again, and return nothing when there
 * is nothing to change.
 */
#include "core/PictureWork.h"

#include <algorithm>
#include <array>

#include "core/Text.h"

namespace velmora {

std::optional<double> videoBitsPerPixel(const SourceDescription& source, uint64_t fileBytes) {
  if (source.lengthSeconds <= 0 || source.width <= 0 || source.height <= 0 || source.fps <= 0)
    return std::nullopt;
  const double bitsPerSecond = static_cast<double>(fileBytes) * 8 / source.lengthSeconds;
  // An audio rate above the whole file's average would make the difference negative, so it stops
  // at 0.
  const double video = std::max(0.0, bitsPerSecond - source.audioBitrate);
  // 720x576 at 25 fps is 10,368,000 pixels a second, so 2,073,600 b/s of video gives 0.2.
  return video / (static_cast<double>(source.width) * source.height * source.fps);
}

bool deblockingHelps(std::string_view videoCodec, std::optional<double> bitsPerPixel) {
  static constexpr std::array<std::string_view, 8> kInLoopFiltered = {
      "ffh264", "ffhevc", "ffvc1", "ffwmv3", "ffvp8", "ffvp9", "ffav1", "libdav1d"};
  if (std::find(kInLoopFiltered.begin(), kInLoopFiltered.end(), videoCodec) !=
      kInLoopFiltered.end())
    return false;
  return !bitsPerPixel || *bitsPerPixel < kBlockyBitsPerPixel;
}

std::optional<std::string> deblockAfterScale(std::string_view filters, bool deblock) {
  std::vector<std::string> items = split(filters, ',');
  if (items.empty() || items.front() != "pp=ac") return std::nullopt;
  auto scale = std::find_if(items.begin(), items.end(),
                            [](const std::string& item) { return startsWith(item, "scale="); });
  if (scale == items.end()) return std::nullopt;
  auto place = std::next(scale);
  if (place != items.end() && startsWith(*place, "crop=")) ++place;
  // Insert before erasing: removing the front item first would invalidate `place`.
  // "pp=ac,scale=320:240,crop=320:200" becomes "scale=320:240,crop=320:200,pp=ac".
  if (deblock) items.insert(place, "pp=ac");
  items.erase(items.begin());
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ",") + item;
  return out;
}

std::optional<std::string> oneEncoderThread(std::string_view lavcOptions) {
  std::vector<std::string> items = split(lavcOptions, ':');
  bool changed = false;
  for (std::string& item : items) {
    if (!startsWith(item, "threads=")) continue;
    const auto count = parseWholeNumber(std::string_view(item).substr(8));
    if (count && *count > 1) {
      item = "threads=1";
      changed = true;
    }
  }
  if (!changed) return std::nullopt;
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ":") + item;
  return out;
}

}  // namespace velmora
