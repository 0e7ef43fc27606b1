/*
 * Checks and completes a mail message, hands it to the mail client and turns the client's numeric
 * result into a status. Empty fields get substitutes where one makes sense; a missing recipient,
 * or a message with neither text nor attachment, is refused before the client is called. Failures
 * share one wording built by mailFailure().
 */
#include "dialogs/MailReport.h"

#include <map>

namespace velmora {
namespace {

Error mailFailure(const std::string& reason) {
  return fail("Unable to send email message.\n\nReason: " + reason + ".");
}

}  // namespace

// Codes absent from the table, such as 7, fall through to the generic text: "Unknown Error Code:
// 7".
std::string getMAPIError(int code) {
  static const std::map<int, std::string> texts = {
      {1, "User cancelled request"},
      {2, "General MAPI failure"},
      {3, "Logon failure"},
      {4, "Disk full"},
      {5, "Insufficient memory"},
      {6, "Access denied"},
      {8, "Too many sessions"},
      {9, "Too many files open"},
      {10, "Too many recipients"},
      {11, "Attachment not found"},
      {12, "Failed to open attachment"},
      {13, "Failed to write attachment"},
      {14, "Unknown recipient"},
      {15, "Invalid recipient type"},
      {16, "No messages"},
      {17, "Invalid message"},
      {18, "Text too large."},
      {19, "Invalid session"},
      {20, "Type not supported"},
      {21, "Ambiguous recipient"},
      {22, "Message in use"},
      {23, "Network failure"},
      {24, "Invalid edit fields"},
      {25, "Invalid recipients"},
      {26, "Not supported"},
  };
  auto it = texts.find(code);
  return it != texts.end() ? it->second : "Unknown Error Code: " + std::to_string(code);
}

Status sendMail(MailHandOff& client, const std::string& targetName, const std::string& targetAddr,
                const std::string& senderName, const std::string& senderAddr,
                const std::string& msgSubject, const std::string& msgContent,
                const std::string& attachment, bool previewMsg) {
  if (targetAddr.empty()) return mailFailure("Target email address not specified");
  MailMessage message;
  // An empty name falls back to the address, so the recipient still has a display name.
  message.recipientName = targetName.empty() ? targetAddr : targetName;
  message.recipientAddress = targetAddr;
  message.originatorName = senderName.empty() ? senderAddr : senderName;
  message.originatorAddress = "SMTP:" + senderAddr;
  message.subject = msgSubject.empty() ? "<Unspecified Subject>" : msgSubject;
  // Only both being empty is refused. An attachment alone is accepted and gets the standard
  // sentence below as its text.
  if (msgContent.empty() && attachment.empty())
    return mailFailure("Tried to send an empty message (no content or attachment)");
  message.note = msgContent.empty() ? "Please see the attached file." : msgContent;
  message.attachment = attachment;
  message.showDialog = previewMsg;
  int result = client.send(message);
  // Zero is the client's only success value. A result of 3 ends in "Reason: MAPI triggered an
  // error (Logon failure)."
  if (result != 0) return mailFailure("MAPI triggered an error (" + getMAPIError(result) + ")");
  return Status::success();
}

}  // namespace velmora
