#pragma once

// The window source selection opens, on the command line: the audio-stream
// chooser is not shown; --aid chooses the stream.

#include <string>
#include <vector>

#include "media/SourceSelectionHost.h"

namespace velmora::cli {

class CliSourceSelectionHost final : public SourceSelectionHost {
 public:
  void openAudioStreamChooser(const std::vector<std::string>&) override {}
};

}  // namespace velmora::cli
