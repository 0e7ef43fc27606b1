/*
 * Keeps the window requests in public fields and opens nothing, so a test can read afterwards what
 * was asked.
 */
#pragma once

// A main-window host for tests: records every window request.

#include <optional>
#include <vector>

#include "app/MainModelHost.h"

namespace velmora::test {

class FakeMainModelHost final : public MainModelHost {
 public:
  void openDeviceChooser(bool dontShowAgainTicked) override {
    chooserTicks.push_back(dontShowAgainTicked);
  }
  void openArchosModelPage() override { ++archosPages; }
  void closeDeviceChooser() override { ++chooserClosings; }
  void openHelp(bool graphicsOn) override { help = graphicsOn; }
  void openFileInformation() override { ++fileInformation; }

  std::vector<bool> chooserTicks;
  int archosPages = 0;
  int chooserClosings = 0;
  // Unset until help is asked for, which tells no request from one with graphics off; a later
  // request overwrites it.
  std::optional<bool> help;
  int fileInformation = 0;
};

}  // namespace velmora::test
