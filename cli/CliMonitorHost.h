#pragma once

// The progress window's surroundings on the command line: the log report is
// kept for the command to print (summary, or the whole report with --log),
// and the end of a preview is noted so the command can end it.

#include <optional>
#include <string>

#include "jobs/MonitorHost.h"

namespace velmora::cli {

class CliMonitorHost final : public MonitorHost {
 public:
  explicit CliMonitorHost(std::string title) : title_(std::move(title)) {}

  bool applicationClosing() const override { return false; }
  std::string mainWindowTitle() const override { return title_; }
  std::string deviceName() const override { return device; }
  void showLogReport(const LogReport& shown) override { report = shown; }
  void showLogWindowForPreview() override { previewEnded = true; }

  std::string device = "PDA";  // the report names the chosen device
  std::optional<LogReport> report;
  bool previewEnded = false;

 private:
  std::string title_;
};

}  // namespace velmora::cli
