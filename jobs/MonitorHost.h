#pragma once

// What the progress window needs from the rest of the application when it
// closes: whether the application itself is closing, the texts of the log
// report, and the log window to show.

#include <string>

#include "jobs/LogReport.h"

namespace velmora {

class MonitorHost {
 public:
  virtual ~MonitorHost() = default;

  // The application is ending, or the log window is closing: the progress
  // window then closes quietly (no process ending, no report).
  virtual bool applicationClosing() const = 0;

  virtual std::string mainWindowTitle() const = 0;
  virtual std::string deviceName() const = 0;

  // After a normal or stopped run: show the log window's summary view.
  virtual void showLogReport(const LogReport& report) = 0;

  // After a preview run: show the log window as it is (its activation ends
  // the preview and plays the sample).
  virtual void showLogWindowForPreview() = 0;
};

}  // namespace velmora
