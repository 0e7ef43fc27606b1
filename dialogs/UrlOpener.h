#pragma once

// Opening an address (web page, "mailto:" link) with the desktop's own
// handler. Tests give a fake that records the address.

#include <string>

namespace velmora {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(const std::string& url) = 0;
};

}  // namespace velmora
