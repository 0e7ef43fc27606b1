#pragma once

// Desktop tools for tests: record what would have been rebuilt or marked,
// and name a desktop folder of the test's own.

#include <string>
#include <vector>

#include "app/DesktopTools.h"

namespace velmora::test {

class FakeDesktopTools final : public DesktopTools {
 public:
  explicit FakeDesktopTools(std::string desktop) : desktop_(std::move(desktop)) {}

  void updateMimeDatabase(const std::string& folder) override { mimeUpdates.push_back(folder); }
  void updateDesktopDatabase(const std::string& folder) override {
    desktopUpdates.push_back(folder);
  }
  std::string desktopFolder() override { return desktop_; }
  void markTrusted(const std::string& file) override { trusted.push_back(file); }

  std::vector<std::string> mimeUpdates;
  std::vector<std::string> desktopUpdates;
  std::vector<std::string> trusted;

 private:
  std::string desktop_;
};

}  // namespace velmora::test
