#pragma once

// A mail client for tests: records the message handed to it and answers
// with a chosen mail result code; nothing is mailed.

#include <vector>

#include "dialogs/MailReport.h"

namespace velmora::test {

class FakeMailClient final : public MailHandOff {
 public:
  int send(const MailMessage& m) override {
    last = m;
    sent.push_back(m);
    return result;
  }
  int result = 0;
  MailMessage last;
  std::vector<MailMessage> sent;
};

}  // namespace velmora::test
