/*
 * Takes a saved task list from file to finished run, giving up at the first check that fails with
 * a message on err and an exit status. The settings file is applied first, then the device choice,
 * and only then is the list loaded into the model that holds both. The sources and outputs of the
 * whole list are checked before the runner starts, so a refusal there comes before any encoding.
 * Once started, the run is handed to RunCompletion, whose status is returned.
 */
#include "cli/ListRunCommand.h"

#include <ctime>

#include "cli/CliExit.h"
#include "cli/CliSession.h"
#include "cli/EncodeCommand.h"
#include "cli/HeadlessDialogs.h"
#include "cli/JobOptionApplier.h"
#include "cli/RunCompletion.h"
#include "cli/SettingsFileLoader.h"
#include "cli/StopSignals.h"
#include "lists/TaskListModel.h"

namespace velmora::cli {

int ListRunCommand::run(std::FILE* out, std::FILE* err) {
  auto opened = CliSession::open(SessionPurpose::Run);
  if (!opened) {
    std::fprintf(err, "velmora-cli: %s\n", opened.error().c_str());
    // A busy session has an exit status of its own, so a caller can tell it from other failures to
    // open.
    return CliSession::busyError(opened.error()) ? kExitBusy : kExitFailed;
  }
  CliSession& session = **opened;
  MainModel& model = session.model();
  if (request_.settingsFile) {
    auto settings = SettingsFileLoader::read(*request_.settingsFile);
    if (!settings) {
      std::fprintf(err, "velmora-cli: %s\n", settings.error().c_str());
      return kExitUsage;
    }
    settings->apply(model);
  }
  // Comes after the settings file so that a device named on the command line wins over the file's.
  if (Status device = JobOptionApplier(model, request_).applyDevice(); !device) {
    std::fprintf(err, "velmora-cli: %s\n", device.error().c_str());
    return kExitUsage;
  }
  session.monitorHost().device = model.Device();
  // The tasks' lines do not name the device; the user must see which one
  // the stored settings give before the run starts.
  if (!request_.device)
    std::fprintf(err,
                 "velmora-cli: using the device '%s' (the stored choice; --device chooses "
                 "another)\n",
                 model.Device().c_str());

  HeadlessDialogs dialogs;
  TaskListModel taskList(model, dialogs);
  const std::string& path = request_.files.front();
  if (Status loaded = taskList.loadCheckedTaskList(path); !loaded) {
    std::fprintf(err, "velmora-cli: the task list %s is refused: %s\n", path.c_str(),
                 loaded.error().c_str());
    return kExitFailed;
  }
  // Must stop here: with no outputs and no verdicts, RunCompletion would find the two counts equal
  // and report success.
  if (model.ListBox1().empty()) {
    std::fprintf(err, "velmora-cli: the task list %s is empty\n", path.c_str());
    return kExitFailed;
  }
  for (const std::string& note : taskList.readingNotes())
    std::fprintf(err, "velmora-cli: the task list %s, %s\n", path.c_str(), note.c_str());
  // As for a source named on the command line: said before anything runs.
  if (Status sources = taskList.checkTaskSources(); !sources) {
    std::fprintf(err, "velmora-cli: the task list %s: %s\n", path.c_str(), sources.error().c_str());
    return kExitUsage;
  }
  // Taken from the loaded list in its order, because RunCompletion later pairs verdict i with
  // output i.
  const auto outputs = EncodeCommand::outputs(model.ListBox1());
  if (Status free = EncodeCommand::refuseExistingOutputs(outputs, request_.overwrite); !free) {
    std::fprintf(err, "velmora-cli: %s\n", free.error().c_str());
    return kExitFailed;
  }

  // Running a kept queue takes it up; any other list leaves it for later.
  session.runner().takeUp(path);
  // Created before the run starts, since RunCompletion keeps a reference to it and polls it for a
  // stop request.
  StopSignals signals;
  // The click only says whether the run started; the reasons for a refusal are collected by the
  // runner's dialogs and joined to the message below.
  if (!session.runner().dxButton4Click()) {
    std::fprintf(err, "velmora-cli: the task list %s is refused", path.c_str());
    for (const std::string& message : session.runnerDialogs().messages())
      std::fprintf(err, ": %s", message.c_str());
    std::fprintf(err, "\n");
    return kExitFailed;
  }
  return RunCompletion(session, signals, request_.log).follow(outputs, out, err);
}

}  // namespace velmora::cli
