/*
 * Turns a decoded title set into the lines to print: video first, then the audio, subtitle and
 * program chain lines, each kind in the order of its vector. Small helpers translate numeric codes
 * into words and write "unknown" for a code or language they cannot name, so the words after it
 * keep their position.
 */
#include "media/tools/vstrip/ListingLines.h"

#include <cstdio>

namespace velmora::vstrip {
namespace {

std::string orUnknown(const std::string& language) {
  return language.empty() ? "unknown" : language;
}

std::string videoLine(const IfoVideo& video) {
  const char* coding = video.mpegVersion == 0   ? "MPEG-1"
                       : video.mpegVersion == 1 ? "MPEG-2"
                                                : "unknown";
  const char* standard = video.standard == 0 ? "NTSC" : video.standard == 1 ? "PAL" : "unknown";
  const char* aspect = video.aspect == 0 ? "4:3" : video.aspect == 3 ? "16:9" : "unknown";
  // Width 0 marks a resolution code readVideo() did not know; the height is then 0 too, and one
  // word stands for both.
  const std::string size = video.width > 0
                               ? std::to_string(video.width) + "x" + std::to_string(video.height)
                               : "unknown";
  return std::string("Video: ") + coding + "," + size + "," + standard + "," + aspect;
}

const char* codecName(int coding) {
  switch (coding) {
    case 0:
      return "AC3";
    case 2:
      return "MPEG-1";
    case 3:
      return "MPEG-2";
    case 4:
      return "LPCM";
    case 6:
      return "DTS";
    default:
      return "unknown";
  }
}

std::string audioLine(const IfoAudio& audio) {
  return std::string("Audio: ") + codecName(audio.coding) + "," + std::to_string(audio.sampleRate) +
         " Hz," + std::to_string(audio.channels) + " ch," + std::to_string(audio.streamId) + "," +
         orUnknown(audio.language);
}

std::string durationLine(int number, const IfoProgramChain& chain) {
  // The usual time takes 8 characters and the terminator. snprintf cuts longer text at the array's
  // end.
  char time[32];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", chain.hours, chain.minutes, chain.seconds);
  return "Duration: PGC " + std::to_string(number) + ":" + time;
}

}  // namespace

std::vector<std::string> listingLines(const TitleSetIfo& ifo) {
  std::vector<std::string> lines{videoLine(ifo.video)};
  for (const auto& audio : ifo.audio) lines.push_back(audioLine(audio));
  // Subtitle positions count from 0, program chains below from 1, as in the error messages of
  // readTitleSetIfo().
  for (std::size_t i = 0; i < ifo.subpictures.size(); ++i)
    lines.push_back("Subtitle: " + std::to_string(i) + "," +
                    orUnknown(ifo.subpictures[i].language));
  for (std::size_t i = 0; i < ifo.programChains.size(); ++i)
    lines.push_back(durationLine(static_cast<int>(i + 1), ifo.programChains[i]));
  return lines;
}

}  // namespace velmora::vstrip
