#pragma once

// Sending the run's log as a bug report: the log is saved as Log.txt in the
// working directory and handed to the mail client; when that fails in any
// way (no client, the user cancelled, an empty address) the mail link is
// opened instead, with no error box.

#include <string>

#include "core/Dialogs.h"
#include "core/Result.h"
#include "dialogs/MailReport.h"
#include "platform/KeyValueStore.h"

namespace velmora {

// Where bug reports go. The release sets the project's real addresses; the
// defaults are reserved names that reach nobody.
struct BugReportAddresses {
  std::string recipient = "bugs@velmora.invalid";  // for the mail client
  std::string fallback = "bugs@velmora.invalid";   // for the mail link
};

// The addresses as the settings under `key` hold them (values
// BugReportRecipient and BugReportFallback); an absent or empty value keeps
// its default.
BugReportAddresses readBugReportAddresses(KeyValueStore& store, const std::string& key);

struct BugReportRequest {
  std::string logText;        // the log view's text as the user left it
  std::string workDir;        // Log.txt is written here
  std::string mainTitle;      // product name and version
  std::string buttonCaption;  // "Bug report", in the interface language
  BugReportAddresses addresses;
};

enum class BugReportRoute { MailClient, MailLink };

// Fails only when Log.txt cannot be written (nothing is sent then).
Result<BugReportRoute> sendBugReport(const BugReportRequest& request, MailHandOff& client,
                                     Dialogs& dialogs);

}  // namespace velmora
