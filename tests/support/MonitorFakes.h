#pragma once

// Fakes for the progress monitor's seams, shared by the tests that drive it.
// None of them ends a process, switches the machine off or opens a window.

#include <vector>

#include "jobs/MonitorHost.h"
#include "platform/PowerOff.h"
#include "platform/ProcessControl.h"

namespace velmora::test {

class FakeProcesses final : public ProcessControl {
 public:
  void endEncoders() override { ++ended; }
  bool encoderAlive() override {
    ++scans;
    if (aliveScans < 0) return true;  // never ends
    if (aliveScans == 0) return false;
    --aliveScans;
    return true;
  }
  void askRunToClose() override { ++closes; }
  void forceRunToQuit() override { ++quits; }
  PriorityOutcome setEncoderPriority(EncoderPriority p) override {
    ++priorityCalls;
    lastPriority = p;
    return priorityOutcome;
  }

  int ended = 0, scans = 0, closes = 0, quits = 0, priorityCalls = 0;
  int aliveScans = 0;  // how many scans still find an encoder; -1 = always
  PriorityOutcome priorityOutcome = PriorityOutcome::Applied;
  EncoderPriority lastPriority = EncoderPriority::Normal;
};

class FakePowerOff final : public PowerOff {
 public:
  Status powerOff() override {
    ++calls;
    return refuse ? Status(fail("refused")) : Status::success();
  }
  int calls = 0;
  bool refuse = false;
};

class FakeMonitorHost final : public MonitorHost {
 public:
  bool applicationClosing() const override { return closing; }
  std::string mainWindowTitle() const override { return "Velmora 1.0"; }
  std::string deviceName() const override { return device; }
  void showLogReport(const LogReport& report) override { reports.push_back(report); }
  void showLogWindowForPreview() override { ++previewShows; }

  bool closing = false;
  std::string device = "PDA";
  std::vector<LogReport> reports;
  int previewShows = 0;
};

}  // namespace velmora::test
