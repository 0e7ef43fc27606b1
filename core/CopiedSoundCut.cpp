/*
 * Chooses the raw file ending for sound that can be cut at its frames, and decides for one frame
 * at a time whether a cut takes it.
 */
#include "core/CopiedSoundCut.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace velmora {
namespace {

bool isOneOf(const std::string& value, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), value) != names.end();
}

}  // namespace

std::string framedSoundEnding(const SourceDescription& source) {
  // The player's format codes (WAVE tags) and decoders of each.
  if (isOneOf(source.audioFormat, {"8192", "0x2000"}) ||
      isOneOf(source.audioCodec, {"a52", "ffac3", "ffac3fixed"}))
    return ".ac3";
  if (isOneOf(source.audioFormat, {"80", "0x50", "85", "0x55"}) ||
      isOneOf(source.audioCodec, {"mpg123", "ffmp3", "ffmp3float", "ffmp2", "ffmp2float"}))
    return ".mpa";
  return "";
}

bool soundFrameInCut(double frameStart, double frameSeconds, double cutStart,
                     std::optional<double> cutEnd) {
  const double middle = frameStart + frameSeconds / 2;
  // The end is exclusive, so cuts that meet share no frame. With 0.024 s frames and a cut from 10,
  // a frame starting at 9.99 has its middle at 10.002 and is taken.
  return middle >= cutStart && (!cutEnd || middle < *cutEnd);
}

}  // namespace velmora
