#pragma once

// Asks the user for a folder (the window layer shows a folder-browsing
// dialog; tests answer directly).

#include <optional>
#include <string>

namespace velmora {

class FolderChooser {
 public:
  virtual ~FolderChooser() = default;
  // The chosen folder, or nullopt when the user cancels.
  virtual std::optional<std::string> chooseFolder(const std::string& title) = 0;
};

}  // namespace velmora
