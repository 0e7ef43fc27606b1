#pragma once

// Reader of a DVD title set's information file (VTS_NN_0.IFO): the video,
// audio and subpicture attributes of the title set and the playback time of
// each of its program chains. Every offset read from the file is checked
// against the file's size first, so a damaged or foreign file gives an error
// value, never a read outside the bytes.

#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace velmora::vstrip {

struct IfoVideo {
  int mpegVersion = 0;  // 0 = MPEG-1, 1 = MPEG-2
  int standard = 0;     // 0 = NTSC (525/60), 1 = PAL (625/50)
  int aspect = 0;       // 0 = 4:3, 3 = 16:9
  int width = 0;        // 0 when the resolution code is not a known one
  int height = 0;
};

struct IfoAudio {
  int coding = 0;      // 0 AC-3, 2 MPEG-1, 3 MPEG-2 extended, 4 LPCM, 6 DTS
  int sampleRate = 0;  // Hz
  int channels = 0;
  std::string language;  // two lower-case letters, or "" when none is given
  int streamId = 0;      // the id the player gives this stream (128 for the first AC-3)
};

struct IfoSubpicture {
  std::string language;  // as for audio
};

struct IfoProgramChain {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;  // whole seconds; the frame count is dropped
};

struct TitleSetIfo {
  IfoVideo video;
  std::vector<IfoAudio> audio;
  std::vector<IfoSubpicture> subpictures;
  std::vector<IfoProgramChain> programChains;
};

// Reads the whole information file held in `bytes`.
Result<TitleSetIfo> readTitleSetIfo(std::string_view bytes);

}  // namespace velmora::vstrip
