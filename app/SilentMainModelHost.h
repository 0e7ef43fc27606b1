#pragma once

#include <string>

#include "app/MainModelHost.h"

namespace velmora {

// A host that shows nothing and opens nothing: for runs without a user (the
// command-line front end in batch use, benchmarks). Messages are kept so the
// caller can print them.
class SilentMainModelHost final : public MainModelHost {
 public:
  void showMessage(const std::string& text) override { lastMessage = text; }
  void openDeviceChooser(bool) override {}
  void openArchosModelPage() override {}
  void closeDeviceChooser() override {}
  void openHelp(bool) override {}
  void openFileInformation() override {}
  void openWebPage(const std::string&) override {}

  std::string lastMessage;
};

}  // namespace velmora
