/*
 * Drives the browse buttons without a user: the answers are stored in the selection dialogs, the
 * button handler is called, and the model is read to see whether the choice was taken. The source
 * comes first because the destination step uses the name found in Edit2.
 */
#include "cli/SourceChoice.h"

#include <sys/stat.h>

#include "core/Sarouk.h"
#include "core/Text.h"

namespace velmora::cli {

Status SourceChoice::choose() {
  HeadlessDialogs& dialogs = session_.selectionDialogs();
  dialogs.answerOpen(request_.files);
  dialogs.answerQuestions(request_.useDetectedSubtitles);
  session_.selection().Button1Click();
  // An empty Edit1 is the sign of failure; the reasons are then gathered from the dialogs.
  if (session_.model().settings().Edit1.empty()) {
    std::string why;
    for (const std::string& error : dialogs.errors()) why += error + "\n";
    for (const std::string& message : dialogs.messages()) why += message + "\n";
    return fail(trim(why.empty() ? "the source could not be read" : why));
  }
  return chooseDestination();
}

// The destination dialog answers with --output; a folder stands for the
// proposed file name inside it.
Status SourceChoice::chooseDestination() {
  if (!request_.output) return Status::success();
  std::string destination = *request_.output;
  struct stat info {};
  if (::stat(destination.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    const std::string proposed = Sar_NomFichier(session_.model().settings().Edit2);
    // With "/videos" and a proposed "film.avi" this gives "/videos/film.avi"; a slash already
    // there is not doubled.
    destination = destination + (endsWith(destination, "/") ? "" : "/") + proposed;
  }
  session_.selectionDialogs().answerSave(destination);
  session_.selection().dxButton2Click();
  if (session_.model().settings().Edit2 != destination)
    return fail("--output: the destination '" + destination + "' was not taken");
  return Status::success();
}

}  // namespace velmora::cli
