#pragma once

// The desktop's mail composer as the bug report's mail client: xdg-email
// opens the user's mail program with the recipient, subject, note and
// attachment filled in, for the user to edit and send.
//
// xdg-email hands over and ends, or stays while some mail programs show
// their composer. An exit status is awaited for a short while: a failure
// within it is the client's failure (the mail link is opened instead); a
// program still running after it has the message and is left to run.

#include <string>

#include "dialogs/MailReport.h"

namespace velmora {

class XdgMailHandOff final : public MailHandOff {
 public:
  static constexpr int kHandOverWaitMs = 2000;

  // `program`: the composer to run, searched in PATH when it has no "/".
  explicit XdgMailHandOff(std::string program = "xdg-email", int waitMs = kHandOverWaitMs)
      : program_(std::move(program)), waitMs_(waitMs) {}

  // 0 when handed over; 26 (not supported) when the program is missing or
  // cannot start; 25 (invalid recipients) for an address the program would
  // read as an option; 2 (general failure) when it failed.
  int send(const MailMessage& message) override;

 private:
  std::string program_;
  int waitMs_;
};

}  // namespace velmora
