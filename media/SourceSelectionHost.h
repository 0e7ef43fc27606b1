#pragma once

// The window source selection opens: the audio-stream chooser (its dialogs
// and messages go through core/Dialogs.h). The Qt window answers with the
// stream window, tests with a fake that records the call. Every call is made
// on the interface thread.

#include <string>
#include <vector>

namespace velmora {

class SourceSelectionHost {
 public:
  virtual ~SourceSelectionHost() = default;

  // The source has several audio streams: the stream window opens in its
  // audio mode with `streams` ("Stream 1: eng (ac3)" ...) and the main window
  // stays disabled until it closes. Returns at once; the window's choice
  // sets nb_audio later.
  virtual void openAudioStreamChooser(const std::vector<std::string>& streams) = 0;
};

}  // namespace velmora
