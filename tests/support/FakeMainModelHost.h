#pragma once

// A main-window host for tests: records every message and window request.

#include <optional>
#include <string>
#include <vector>

#include "app/MainModelHost.h"

namespace velmora::test {

class FakeMainModelHost final : public MainModelHost {
 public:
  void showMessage(const std::string& text) override { messages.push_back(text); }
  void openDeviceChooser(bool dontShowAgainTicked) override {
    chooserTicks.push_back(dontShowAgainTicked);
  }
  void openArchosModelPage() override { ++archosPages; }
  void closeDeviceChooser() override { ++chooserClosings; }
  void openHelp(bool graphicsOn) override { help = graphicsOn; }
  void openFileInformation() override { ++fileInformation; }
  void openWebPage(const std::string& address) override { pages.push_back(address); }

  std::vector<std::string> messages;
  std::vector<bool> chooserTicks;
  int archosPages = 0;
  int chooserClosings = 0;
  std::optional<bool> help;
  int fileInformation = 0;
  std::vector<std::string> pages;
};

}  // namespace velmora::test
