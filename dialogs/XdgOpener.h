#pragma once

// Opens an address (web page, "mailto:" link, local file) with the program
// the desktop chose for it, through xdg-open. The opener is started detached
// and never waited for: a browser that stays open does not hold Velmora.
// The windows' dialogs (Dialogs::openUrl) open addresses through it.

#include <string>
#include <utility>

namespace velmora {

class XdgOpener {
 public:
  // `program`: the opener to run, searched in PATH when it has no "/".
  explicit XdgOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

  // Nothing happens when the opener is not installed. An address starting
  // with "-" is refused: the opener would read it as one of its options.
  void open(const std::string& url);

 private:
  std::string program_;
};

}  // namespace velmora
