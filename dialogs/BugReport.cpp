#include "dialogs/BugReport.h"

#include <fstream>

#include "dialogs/MailLink.h"
#include "platform/ScriptWriter.h"

namespace velmora {
namespace {

std::string logPathIn(const std::string& dir) { return workFilePath(dir, "Log.txt"); }

bool saveText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

Result<BugReportRoute> sendBugReport(const BugReportRequest& request, MailHandOff& client,
                                     UrlOpener& opener) {
  const std::string logPath = logPathIn(request.workDir);
  if (!saveText(logPath, request.logText)) return fail("Unable to write \"" + logPath + "\"");
  Status sent = sendMail(client, "Velmora author", request.addresses.recipient, "", "",
                         request.buttonCaption + " - Log file attached",
                         request.mainTitle + " - Problem description : ", logPath, true);
  if (sent.ok()) return BugReportRoute::MailClient;
  opener.open(bugReportMailLink(request.addresses.fallback, logPath));
  return BugReportRoute::MailLink;
}

}  // namespace velmora
