#pragma once

#include "app/MainModelHost.h"

namespace velmora {

// A host that opens no window: for runs without a user (the command-line
// front end, benchmarks).
class SilentMainModelHost final : public MainModelHost {
 public:
  void openDeviceChooser(bool) override {}
  void openArchosModelPage() override {}
  void closeDeviceChooser() override {}
  void openHelp(bool) override {}
  void openFileInformation() override {}
};

}  // namespace velmora
