#pragma once

// The queue runner's window on the command line: there is no main window to
// disable (its messages go to the session's dialogs); notes are printed at
// once.

#include <cstdio>
#include <string>

#include "core/Text.h"
#include "jobs/QueueRunnerHost.h"

namespace velmora::cli {

class CliQueueRunnerHost final : public QueueRunnerHost {
 public:
  void setMainWindowEnabled(bool) override {}
  void showNote(const std::string& text) override {
    std::fprintf(stderr, "velmora-cli: note: %s\n", replaceAll(text, "\r", "\n").c_str());
  }
};

}  // namespace velmora::cli
