#include "core/IdentifiedFacts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Text.h"

namespace velmora {
namespace {

void showTurned(EnumVid& v) {
  std::swap(v.dsMediaVideoWidth, v.dsMediaVideoHeight);
  if (v.dsMediaVideoAspect > 0) v.dsMediaVideoAspect = 1 / v.dsMediaVideoAspect;
}

// The item of `items` for stream `id` ("Stream 288" or "Stream 288: eng").
std::vector<std::string>::iterator itemOf(std::vector<std::string>& items, const std::string& id) {
  return std::find_if(items.begin(), items.end(), [&id](const std::string& item) {
    return item == "Stream " + id || startsWith(item, "Stream " + id + ": ");
  });
}

// The player's items in the file's order; the tracks it does not list stay
// where they are, after those it does.
void inFileOrder(Identification& identification, const std::vector<AudioTrack>& tracks) {
  std::vector<std::string>& items = identification.audioStreams;
  std::vector<std::string> ordered;
  for (const AudioTrack& track : tracks) {
    if (track.id.empty()) continue;
    auto item = itemOf(items, track.id);
    if (item == items.end()) continue;
    ordered.push_back(*item);
    items.erase(item);
  }
  ordered.insert(ordered.end(), items.begin(), items.end());
  items = std::move(ordered);
}

}  // namespace

void applyStreamFacts(Identification& identification, const StreamFacts& facts) {
  if (!facts.probed) return;
  EnumVid& v = identification.VidInfo;
  if (facts.turnsQuarter()) showTurned(v);
  const bool playerLength = v.dsMediaDuration > 0 && !facts.softPulldown;
  if (!playerLength && facts.seconds >= 1 && facts.seconds < std::numeric_limits<int>::max())
    v.dsMediaDuration = static_cast<int>(std::floor(facts.seconds));
  if (facts.softPulldown) v.FPS = 24000.0 / 1001;
  if (facts.audioTracks.size() > 1) inFileOrder(identification, facts.audioTracks);
  // The player states the channels of the track it read last, or none.
  const bool playerChannels = facts.audioTracks.size() < 2 && v.dsMediaAudioChannels != "0";
  if (!playerChannels && !facts.audioTracks.empty() && facts.audioTracks.front().channels > 0)
    v.dsMediaAudioChannels = std::to_string(facts.audioTracks.front().channels);
  deriveJobValues(identification);
}

}  // namespace velmora
