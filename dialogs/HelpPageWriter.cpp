/*
 * Builds the help page in memory and writes it in one go, after the pictures have been saved
 * beside it. Picture failures are ignored; only a failed page write reaches the caller.
 */
#include "dialogs/HelpPageWriter.h"

#include <optional>

#include "app/EmbeddedFiles.h"
#include "lists/TaskListFile.h"
#include "platform/AtomicFile.h"
#include "platform/TextFile.h"

namespace velmora {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void saveScreenshots(const std::string& workDir, ScreenshotProvider& screenshots) {
  screenshots.begin();
  // The loop has no early exit, so one failed picture doesn't stop the others and end() still
  // follows begin().
  for (const HelpScreenshot& shot : helpScreenshots()) {
    if (std::optional<std::string> bitmap = screenshots.capture(shot))
      (void)writeFileAtomically(workDir + shot.name, *bitmap);
  }
  screenshots.end();
}

std::string helpSource(const HelpPageRequest& request) {
  // File name and embedded resource both depend on the same flag, so the fallback keeps the
  // language.
  if (auto text = readTextFile(request.workDir + helpSourceName(request.french))) return *text;
  return embeddedData(request.french ? "VLM_txt" : "VLMen_txt").value_or("");
}

}  // namespace

std::string helpSourceName(bool french) { return french ? "VLM.txt" : "VLMen.txt"; }

Result<std::string> writeHelpPage(const HelpPageRequest& request, ScreenshotProvider& screenshots) {
  saveScreenshots(request.workDir, screenshots);
  std::string page(kByteOrderMark);
  for (const std::string& line :
       buildHelpPage(splitTaskListText(helpSource(request)), request.texts))
    page.append(line).append(1, '\n');
  const std::string path = request.workDir + "Help.htm";
  if (Status written = writeFileAtomically(path, page); !written) return written.takeError();
  return path;
}

}  // namespace velmora
