/*
 * Reads the two report addresses from the settings and sends the log by one of two routes. The log
 * must be on disk first, because both routes are given its path. The mail client is tried before
 * the link, and the result tells the caller which route was taken.
 */
#include "dialogs/BugReport.h"

#include "dialogs/MailLink.h"
#include "platform/AtomicFile.h"
#include "platform/ScriptWriter.h"

namespace velmora {
namespace {

std::string logPathIn(const std::string& dir) { return workFilePath(dir, "Log.txt"); }

}  // namespace

BugReportAddresses readBugReportAddresses(KeyValueStore& store, const std::string& key) {
  BugReportAddresses addresses;
  // Pairs each setting's name with the member it overwrites, so a new address needs only a new row
  // here.
  const std::pair<const char*, std::string*> values[] = {
      {"BugReportRecipient", &addresses.recipient}, {"BugReportFallback", &addresses.fallback}};
  for (const auto& [name, address] : values)
    if (auto stored = store.readString(key, name); stored && !stored->empty()) *address = *stored;
  return addresses;
}

Result<BugReportRoute> sendBugReport(const BugReportRequest& request, MailHandOff& client,
                                     Dialogs& dialogs) {
  const std::string logPath = logPathIn(request.workDir);
  if (!writeFileAtomically(logPath, request.logText).ok())
    return fail("Unable to write \"" + logPath + "\"");
  Status sent = sendMail(client, "Velmora author", request.addresses.recipient, "", "",
                         request.buttonCaption + " - Log file attached",
                         request.mainTitle + " - Problem description : ", logPath, true);
  if (sent.ok()) return BugReportRoute::MailClient;
  // Any failure of sendMail leads here, and its reason is dropped. MailLink means that the link
  // was handed to dialogs, not that a mail was sent.
  dialogs.openUrl(bugReportMailLink(request.addresses.fallback, logPath));
  return BugReportRoute::MailLink;
}

}  // namespace velmora
