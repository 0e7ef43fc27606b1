#pragma once

// An opener for tests: records every address instead of opening it.

#include <string>
#include <vector>

#include "dialogs/UrlOpener.h"

namespace velmora::test {

class FakeUrlOpener final : public UrlOpener {
 public:
  void open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

}  // namespace velmora::test
