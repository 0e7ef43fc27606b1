#pragma once

// The video stream MEncoder encodes, for the keyframe index and the source
// pieces of a split encode: the file opened through the loaded libavformat
// (platform/LibavLoader.h), the first video stream that is not a cover
// picture chosen and every other stream discarded.

#include <string>

#include "platform/LibavLoader.h"

namespace velmora::libav {

// nullptr when libavformat cannot read the file, is missing, or the file
// has no such stream; `video` is the stream's number.
inline Input openVideo(const std::string& path, int& video) {
  Input input = openInput(path);
  if (!input) return nullptr;
  video = -1;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVStream& stream = *input->streams[i];
    if (video < 0 && stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
        !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC))
      video = static_cast<int>(i);
    else
      input->streams[i]->discard = AVDISCARD_ALL;
  }
  return video < 0 ? nullptr : std::move(input);
}

}  // namespace velmora::libav
