#pragma once

// A preview-window host for tests: records the main window's enabled state;
// the test decides whether the window is in front.

#include <optional>

#include "preview/PreviewHost.h"

namespace velmora::test {

class FakePreviewHost final : public PreviewHost {
 public:
  void setMainWindowEnabled(bool enabled) override { mainWindowEnabled = enabled; }
  bool isForegroundWindow() override { return foreground; }

  std::optional<bool> mainWindowEnabled;  // unset until the model sets it
  bool foreground = true;
};

}  // namespace velmora::test
