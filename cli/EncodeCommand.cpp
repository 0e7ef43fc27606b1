/*
 * Carries out an encode request: it opens a session, sets up the job in the session's model, then
 * prints it, runs a sample or encodes it. A dry run, a preview and an encode share the same
 * preparation, so they see the same device, source and options. The model's task list links the
 * later steps: the add button fills it, and the expected outputs and the first script are read
 * from it. Existing output files are refused before the runner starts. Failures go to the error
 * stream and become exit statuses, with a separate one for a busy working directory.
 */
#include "cli/EncodeCommand.h"

#include <unistd.h>

#include <ctime>
#include <optional>

#include "cli/CliExit.h"
#include "cli/JobOptionApplier.h"
#include "cli/RunCompletion.h"
#include "cli/SettingsFileLoader.h"
#include "cli/SourceChoice.h"
#include "cli/StopSignals.h"
#include "core/JobFiles.h"
#include "core/LangTexts.h"
#include "core/OptionDeriver.h"
#include "core/OutputCheck.h"
#include "core/ScriptBuilder.h"
#include "core/ScriptDialect.h"
#include "core/TaskLine.h"
#include "core/Text.h"
#include "preview/PreviewEnd.h"

namespace velmora::cli {
namespace {

// F_OK tests for presence alone, so a directory or a file that cannot be read counts as existing
// too.
bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

void printRunnerMessages(CliSession& session, std::FILE* err) {
  for (const std::string& message : session.runnerDialogs().messages())
    std::fprintf(err, "velmora-cli: %s\n", message.c_str());
}

}  // namespace

// Unreadable lines are dropped, so the result can be shorter than the task list and its positions
// need not match the list's.
std::vector<std::string> EncodeCommand::outputs(const std::vector<std::string>& taskLines) {
  std::vector<std::string> paths;
  for (const std::string& line : taskLines)
    if (auto task = readTaskLine(line)) paths.push_back(taskOutputPath(*task));
  return paths;
}

// Works from the first line after its percentage fields are applied, derives the options from it
// and builds the script with the expected output's check included. The model is const: nothing is
// written or started.
Result<std::vector<std::string>> EncodeCommand::firstTaskScript(const MainModel& model) {
  if (model.ListBox1().empty()) return fail("the task list is empty");
  auto queue = applyPercentageFields(model.ListBox1());
  if (!queue) return queue.takeError();
  const ScriptDialect& dialect = ScriptDialect::posix();
  auto task = readTaskLine(queue->front());
  if (!task) return task.takeError();
  const EncodeContext context = model.encodeContext(false);
  auto options = deriveOptions(*task, context, dialect);
  if (!options) return options.takeError();
  return buildJobScript({.options = *options,
                         .device = model.Device(),
                         .preview = false,
                         .dialect = dialect,
                         .check = checkArguments(expectOutput(*task, *options, context))});
}

// Device, settings file, source, destination and options, in the order a
// user sets them in the window.
Status EncodeCommand::prepareJob(CliSession& session) {
  // The applier is used twice, for the device here and for the job at the end, because the source
  // has to be chosen in between.
  JobOptionApplier applier(session.model(), request_);
  std::optional<SettingsFileLoader> settings;
  if (request_.settingsFile) {
    // The file is read whole before any of it is applied, so an unreadable one fails with the
    // model untouched.
    auto read = SettingsFileLoader::read(*request_.settingsFile);
    if (!read) return read.takeError();
    settings.emplace(std::move(read).value());
    settings->apply(session.model());
  }
  // Comes after the settings file, so a device named on the command line is chosen over whatever
  // the file left in the model.
  if (Status device = applier.applyDevice(); !device) return device;
  session.monitorHost().device = session.model().Device();
  if (Status chosen = SourceChoice(session, request_).choose(); !chosen)
    return fail("cannot use the source: " + chosen.error());
  // Repeated now that the source is chosen, but before applyJob, so slider options on the command
  // line still have the last word.
  if (settings) settings->applySlidersAgain(session.model());
  if (session.selectionDialogs().asked(Lang("Lang_SubtitleDetected")) &&
      !request_.useDetectedSubtitles)
    std::fprintf(stderr,
                 "velmora-cli: note: a subtitle file named like the source was found; "
                 "--use-detected-subtitles burns it in\n");
  return applier.applyJob();
}

Status EncodeCommand::refuseExistingOutputs(const std::vector<std::string>& outputs,
                                            bool overwrite) {
  if (overwrite) return Status::success();
  // Stops at the first path that exists; when several do, the user learns of the others only on
  // the next try.
  for (const std::string& path : outputs)
    if (exists(path))
      return fail("the output file already exists: " + path +
                  "\n(--overwrite replaces it; or choose another output name)");
  return Status::success();
}

int EncodeCommand::run(std::FILE* out, std::FILE* err) {
  // A dry run opens the session only to look, so it works while another run holds the lock.
  auto opened = CliSession::open(request_.dryRun ? SessionPurpose::Look : SessionPurpose::Run);
  if (!opened) {
    std::fprintf(err, "velmora-cli: %s\n", opened.error().c_str());
    return CliSession::busyError(opened.error()) ? kExitBusy : kExitFailed;
  }
  CliSession& session = **opened;
  // Any failure to prepare counts as a usage error, an unusable source or settings file included.
  if (Status prepared = prepareJob(session); !prepared) {
    std::fprintf(err, "velmora-cli: %s\n", prepared.error().c_str());
    return kExitUsage;
  }
  // Tested before the preview: with both options given nothing may start, since this session holds
  // no run lock.
  if (request_.dryRun) return dryRun(session, out, err);
  if (request_.preview) return preview(session, out, err);
  return encode(session, out, err);
}

int EncodeCommand::dryRun(CliSession& session, std::FILE* out, std::FILE* err) {
  if (!session.model().dxButton3Click()) {
    std::fprintf(err, "velmora-cli: %s\n", session.modelDialogs().lastMessage().c_str());
    return kExitFailed;
  }
  std::fprintf(out, "Device: %s\nTask lines:\n", session.model().Device().c_str());
  for (const std::string& line : session.model().ListBox1())
    std::fprintf(out, "%s\n", line.c_str());
  // The task lines are already printed by now, so a script that cannot be built still leaves them
  // on the output.
  auto script = firstTaskScript(session.model());
  if (!script) {
    std::fprintf(err, "velmora-cli: %s\n", script.error().c_str());
    return kExitFailed;
  }
  std::fprintf(out, "Script of the first task (temp.bat):\n");
  for (const std::string& line : *script) std::fprintf(out, "%s\n", line.c_str());
  return kExitOk;
}

int EncodeCommand::preview(CliSession& session, std::FILE* out, std::FILE* err) {
  // With a list of files the sample comes from its first entry; Edit2 serves when the list is
  // empty.
  const std::string sample = session.model().settings().ListBox6.empty()
                                 ? session.model().settings().Edit2
                                 : session.model().settings().ListBox6.front();
  if (Status free = refuseExistingOutputs({sample}, request_.overwrite); !free) {
    std::fprintf(err, "velmora-cli: %s\n", free.error().c_str());
    return kExitFailed;
  }
  StopSignals signals;
  if (!session.runner().dxButton16Click()) {
    printRunnerMessages(session, err);
    return kExitFailed;
  }
  RunCompletion completion(session, signals, request_.log);
  // The status is kept rather than returned at once, so the preview is ended and the task list
  // restored after a failed run too.
  const int status = completion.follow({sample}, out, err);
  // The log window's activation ends a preview: the task list and the DVD
  // mark come back and the sample is handed to the player (named here).
  endPreviewAndPlay(session.runner(), session.player());
  if (status == kExitOk && session.player().sample)
    std::fprintf(out, "Preview sample: %s\n", session.player().sample->c_str());
  return status;
}

int EncodeCommand::encode(CliSession& session, std::FILE* out, std::FILE* err) {
  MainModel& model = session.model();
  if (!model.dxButton3Click()) {
    std::fprintf(err, "velmora-cli: %s\n", session.modelDialogs().lastMessage().c_str());
    return kExitFailed;
  }
  // Taken from the list before the runner gets it. One existing output among several files refuses
  // the whole job, so no file is encoded.
  const std::vector<std::string> made = outputs(model.ListBox1());
  if (Status free = refuseExistingOutputs(made, request_.overwrite); !free) {
    std::fprintf(err, "velmora-cli: %s\n", free.error().c_str());
    return kExitFailed;
  }
  // Made before the run starts and handed to the follower, so it has to stay alive until follow()
  // returns.
  StopSignals signals;
  if (!session.runner().dxButton4Click()) {
    printRunnerMessages(session, err);
    return kExitFailed;
  }
  return RunCompletion(session, signals, request_.log).follow(made, out, err);
}

}  // namespace velmora::cli
