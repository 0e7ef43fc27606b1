#pragma once

// The desktop tools of a freedesktop.org desktop: update-mime-database,
// update-desktop-database, xdg-user-dir and gio. A tool that is not
// installed is skipped (the files written still work once the desktop
// rebuilds its caches itself); each run is bounded in time so a hung tool
// never holds the interface.

#include "app/DesktopTools.h"

namespace velmora {

class SystemDesktopTools final : public DesktopTools {
 public:
  void updateMimeDatabase(const std::string& mimeFolder) override;
  void updateDesktopDatabase(const std::string& folder) override;
  // `xdg-user-dir DESKTOP`; "<home>/Desktop" when the tool is missing or
  // answers with anything but an absolute path.
  std::string desktopFolder() override;
  // `gio set <file> metadata::trusted true`, for the desktops that read it.
  void markTrusted(const std::string& file) override;
};

}  // namespace velmora
