#pragma once

// A preview-window host for tests: records messages and the main window's
// enabled state; the test decides whether the window is in front.

#include <optional>
#include <string>
#include <vector>

#include "preview/PreviewHost.h"

namespace velmora::test {

class FakePreviewHost final : public PreviewHost {
 public:
  void showMessage(const std::string& text) override { messages.push_back(text); }
  void setMainWindowEnabled(bool enabled) override { mainWindowEnabled = enabled; }
  bool isForegroundWindow() override { return foreground; }

  std::vector<std::string> messages;
  std::optional<bool> mainWindowEnabled;  // unset until the model sets it
  bool foreground = true;
};

}  // namespace velmora::test
