#pragma once

// Handing a prepared message to the user's mail client, with the checks and
// failure texts of the bug report. The client is reached through MailHandOff;
// its real form on this platform starts the desktop's mail composer with the
// attachment, so the user edits and sends the message there.

#include <string>

#include "core/Result.h"

namespace velmora {

// The message as it is handed over.
struct MailMessage {
  std::string recipientName;     // the target's name, or its address
  std::string recipientAddress;  // main recipient
  std::string originatorName;
  std::string originatorAddress;  // "SMTP:" + the sender's address
  std::string subject;
  std::string note;
  std::string attachment;  // full path, or "" for none
  bool showDialog = true;  // the client shows the message for editing
};

class MailHandOff {
 public:
  virtual ~MailHandOff() = default;
  // 0 when the client accepted the message; otherwise a mail error code
  // (1 the user cancelled, 2 general failure, 26 not supported, ...).
  virtual int send(const MailMessage& message) = 0;
};

// The description of a mail error code; unknown codes (0 and 7 among them)
// give "Unknown Error Code: <code>".
std::string getMAPIError(int code);

// Checks and hands over one message. Success when the client accepted it;
// any failure is an error whose text is
//   "Unable to send email message.\n\nReason: <reason>."
// Empty fields fall back: the recipient's name to its address, the sender's
// name to its address, the subject to "<Unspecified Subject>", the note (when
// an attachment exists) to "Please see the attached file.".
Status sendMail(MailHandOff& client, const std::string& targetName, const std::string& targetAddr,
                const std::string& senderName, const std::string& senderAddr,
                const std::string& msgSubject, const std::string& msgContent,
                const std::string& attachment, bool previewMsg = true);

}  // namespace velmora
