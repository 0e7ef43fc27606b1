#pragma once

// What the desktop integration asks of the user's desktop beyond writing
// files: rebuilding the caches that desktops read, finding the desktop
// folder, and marking a launcher as trusted. SystemDesktopTools runs the
// freedesktop.org tools; tests give a fake so nothing reaches the real
// desktop.

#include <string>

namespace velmora {

class DesktopTools {
 public:
  virtual ~DesktopTools() = default;

  // Rebuilds the MIME database of `mimeFolder` (<data home>/mime) after a
  // package in its packages/ folder changed.
  virtual void updateMimeDatabase(const std::string& mimeFolder) = 0;
  // Rebuilds the MIME-type cache of the applications folder `folder`.
  virtual void updateDesktopDatabase(const std::string& folder) = 0;
  // The user's desktop folder, absolute, without a final "/".
  virtual std::string desktopFolder() = 0;
  // Tells the desktop that the launcher `file` may be started (some desktops
  // ask for this on top of the executable bit).
  virtual void markTrusted(const std::string& file) = 0;
};

}  // namespace velmora
