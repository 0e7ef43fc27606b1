#include "jobs/QueueRunner.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <utility>

#include "core/AddJob.h"
#include "core/JobFiles.h"
#include "core/LangTexts.h"
#include "core/OptionDeriver.h"
#include "core/QueueCollisions.h"
#include "core/Sarouk.h"
#include "core/ScriptBuilder.h"
#include "core/SubtitleEncoding.h"
#include "core/TaskLine.h"
#include "media/CharsetDetector.h"
#include "media/TaskSourceFiles.h"
#include "platform/AtomicFile.h"
#include "platform/FileIdentity.h"
#include "platform/JobState.h"
#include "platform/SystemUtils.h"

namespace velmora {
namespace {

constexpr size_t kSubtitleSample = 1 << 20;  // subtitle files are far smaller
constexpr int kPreviewSeconds = 10;

// The encoder would only say it cannot open a name its file system refuses.
Status checkNameFits(const std::string& path) {
  const std::string folder = Sar_ReductionChemin(path);
  const long most = ::pathconf(folder.empty() ? "/" : folder.c_str(), _PC_NAME_MAX);
  const std::string name = Sar_NomFichier(path);
  if (most > 0 && name.size() > static_cast<size_t>(most))
    return fail("the file name \"" + name + "\" is too long for the file system (" +
                std::to_string(name.size()) + " bytes, at most " + std::to_string(most) + ")");
  if (path.size() >= PATH_MAX) return fail("the path \"" + path + "\" is too long");
  return Status::success();
}

// A task line that can run: it reads back, its source and destination are
// absolute, and no file it writes is its source. The scripts run in the
// working directory, where a relative name would read from or write into
// that hidden folder; a file written over the source would lose it.
Status checkRunnableTask(const std::string& line, bool container) {
  Result<TaskRecord> task = readTaskLine(line);
  if (!task) return task.takeError();
  for (const std::string& path : {task->source, task->destination})
    if (path.front() != '/') return fail("the path \"" + path + "\" is not absolute");
  const JobFiles files = jobFiles(taskOutputPath(*task), container, ScriptDialect::posix());
  for (const std::string& output : files.written()) {
    if (isSameFile(output, task->source))
      return fail("the output \"" + output + "\" is the source file itself; choose another name");
    Status fits = checkNameFits(output);
    if (!fits && output != files.output)
      return fail(fits.error() + ": it is the unfinished file of \"" +
                  Sar_NomFichier(files.output) + "\"; choose a shorter output name");
    if (!fits) return fits;
  }
  return checkWritableFolder(Sar_ReductionChemin(task->destination));
}

// Replaced, never written through: a link at the name is not followed.
void writeEmptyFile(const std::string& path) { (void)writeFileAtomically(path, "", 0600, false); }

}  // namespace

QueueRunner::QueueRunner(const QueueRunnerParts& parts)
    : model_(parts.model),
      monitor_(parts.monitor),
      store_(parts.store),
      clock_(parts.clock),
      random_(parts.random),
      launcher_(parts.launcher),
      host_(parts.host),
      dialogs_(parts.dialogs),
      workDir_(parts.workDir),
      pending_(parts.workDir) {}

std::string QueueRunner::workFile(const std::string& name) const {
  return workFilePath(workDir_, name);
}

// A second run started over a monitored one would replace its script and
// lose its tasks; a preview waiting for its end would lose the saved list.
bool QueueRunner::runActive() const { return !monitor_.stopper() || previewPending_; }

// ---------------------------------------------------------------- starting a run

bool QueueRunner::dxButton4Click() {
  if (runActive()) return false;
  return startRun();
}

bool QueueRunner::startRun() {
  MainModel::Edit edit = model_.edit(kTaskListChanged);
  std::vector<std::string>& list = edit.ListBox1();
  nbTaches_ = static_cast<int>(list.size());
  // Taken up by this start only, whatever becomes of it.
  const std::string takenUp = std::exchange(takenUp_, std::string());
  writeEmptyFile(workFile("1.txt"));
  writeEmptyFile(workFile("2.txt"));
  if (list.empty()) return false;
  if (!checkTaskLines()) return false;
  Result<std::vector<std::string>> shared = applyPercentageFields(list);
  if (!shared.ok()) {
    dialogs_.showMessage(shared.error());
    return false;
  }
  list = std::move(shared).value();
  if (!isSameFile(takenUp, pending_.path()) && !setAsidePendingQueue()) return false;
  // A queue file that cannot be written is reported by the task's own start,
  // which writes it again.
  if (writeQueueFile(workDir_, list)) dropTakenUpList(takenUp);

  host_.setMainWindowEnabled(false);
  runningFiles_ = {};  // no task of this run has started yet
  // Nothing of the run is written before the store can take it (another
  // process may hold it); the monitor says so meanwhile.
  (void)monitor_.beginWhenStoreFree(
      {.tasks = nbTaches_, .handOver = this, .startRemainingTimeTimer = true}, [this] {
        // The step values of an earlier (stopped) run must not end this one.
        JobState(store_).startRun();
        // A task that cannot start has said why; the window waits for a stop.
        toutCompresser();
        return Status::success();
      });
  return true;
}

void QueueRunner::takeUp(const std::string& list) {
  takenUp_ = pending_.holds(list) ? list : std::string();
}

// The queue file is about to hold this run's tasks: a pending queue the run
// did not load goes aside first. False, after a message, when it could not.
bool QueueRunner::setAsidePendingQueue() {
  Result<std::string> kept = pending_.setAside();
  if (!kept) {
    dialogs_.showMessage(kept.error());
    return false;
  }
  if (!kept->empty())
    host_.showNote("The unfinished tasks of an earlier run are kept in " + *kept +
                   ".\rRun or open that task list to take them up, delete it to discard them.");
  return true;
}

// The taken-up list's tasks are in this run's queue file now.
void QueueRunner::dropTakenUpList(const std::string& takenUp) {
  if (!takenUp.empty() && !isSameFile(takenUp, pending_.path())) ::unlink(takenUp.c_str());
}

bool QueueRunner::checkTaskLines() {
  const auto& list = model_.ListBox1();
  const bool container = usesContainerStep(model_.Device(), monitor_.previewRunning());
  for (size_t i = 0; i < list.size(); ++i) {
    Status usable = checkRunnableTask(list[i], container);
    if (usable) continue;
    dialogs_.showMessage("Task " + std::to_string(i + 1) + ": " + usable.error());
    return false;
  }
  if (Status apart = checkQueueCollisions(list, container, fileIdentityKey); !apart) {
    dialogs_.showMessage(apart.error());
    return false;
  }
  return true;
}

bool QueueRunner::dxButton1Click() {
  if (runActive()) return false;
  const JobSettings& s = model_.settings();
  if (s.Edit1.empty() || s.Edit2.empty()) {
    dialogs_.showMessage(Lang("Lang_EmptyField"));
    return false;
  }
  MainModel::Edit edit = model_.edit(kTaskListChanged);
  edit.ListBox1().clear();
  edit.ListBox4().clear();
  // A job that "Add to the list" refuses has shown its reason; there is
  // nothing to run then.
  if (!model_.dxButton3Click()) return false;
  return startRun();
}

// ---------------------------------------------------------------- one task

bool QueueRunner::toutCompresser() {
  const std::vector<std::string>& list = model_.ListBox1();
  if (list.empty()) return false;
  const bool preview = monitor_.previewRunning();
  Result<PreparedTask> task = prepareTask(list.front(), preview);
  if (!task.ok()) {
    // The pending file must not keep offering the task that just ended.
    (void)writeQueueFile(workDir_, list);
    dialogs_.showMessage(task.error());
    return false;
  }
  const EncoderOptions& options = task->options;
  runningFiles_ = jobFiles(options.fich, usesContainerStep(model_.Device(), preview), dialect_);
  monitor_.setFichier(Sar_NomFichier(options.fich));
  runningTaskIsDvd_ = options.modeDVD;
  launchFailed_ = false;
  const JobLaunch launch{.TempRep = workDir_,
                         .options = options,
                         .device = model_.Device(),
                         .preview = preview,
                         .queue = list,
                         .dialect = dialect_,
                         .check = checkArguments(task->expectation)};
  Status started = writeAndStartJob(launch, clock_, *this);
  if (!started.ok()) {
    dialogs_.showMessage(started.error());
    return false;
  }
  return !launchFailed_;
}

// The task's files are looked up on disk here, at the last moment: a title
// set's parts and its IFO file may be named in another letter case than the
// task line stores, and the script must name them as they are.
Result<QueueRunner::PreparedTask> QueueRunner::prepareTask(const std::string& taskLine,
                                                           bool preview) const {
  Result<TaskRecord> task = readTaskLine(taskLine);
  if (!task.ok()) return task.takeError();
  if (Status found = resolveSubtitleFiles(task.value()); !found) return found.takeError();
  EncodeContext context = model_.encodeContext(preview);
  if (task->subtitle.kind == SubtitleKind::ExternalFile)
    context.encoding = subtitleEncodingOf(task->subtitle.path);
  Result<EncoderOptions> options = deriveOptions(task.value(), context, dialect_);
  if (!options.ok()) return options.takeError();
  if (Status found = resolveSourceFiles(options.value()); !found) return found.takeError();
  OutputExpectation expectation = expectOutput(task.value(), options.value(), context);
  return PreparedTask{std::move(options).value(), std::move(expectation)};
}

// The subtitle file's own character set when it tells (UTF-8, or what the
// detector finds), else the setting.
std::string QueueRunner::subtitleEncodingOf(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  std::string text(kSubtitleSample, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return subtitleFileEncoding(text, model_.encoding, model_.encodingChosen, detectCharset);
}

void QueueRunner::CompresserFichier(const std::vector<std::string>& arguments) {
  Status launched = launcher_.startScriptForm(workDir_, arguments);
  if (!launched.ok()) {
    // The task never ran: keep it where the user can run it again.
    launchFailed_ = true;
    dialogs_.showMessage(launched.error());
    return;
  }
  MainModel::Edit edit = model_.edit(kTaskListChanged);
  std::vector<std::string>& list = edit.ListBox1();
  if (!list.empty()) list.erase(list.begin());
  // A preview's task never had a line in the view.
  std::vector<std::string>& view = edit.ListBox4();
  if (!monitor_.previewRunning() && !view.empty()) view.erase(view.begin());
}

// ---------------------------------------------------------------- hand-over

bool QueueRunner::tasksWaiting() const { return !model_.ListBox1().empty(); }

bool QueueRunner::sourceIsDvd() const { return runningTaskIsDvd_; }

void QueueRunner::taskEnded() {
  if (!model_.ListBox1().empty()) {
    toutCompresser();
    monitor_.setLastStepKind(0);
    return;
  }
  // Finished normally: nothing is left to offer at the next start.
  ::unlink(pending_.path().c_str());
  monitor_.finishRun();
}

void QueueRunner::runStopped() {
  for (const std::string& file : runningFiles_.written())
    if (file != runningFiles_.output) deleteExistingOutput(file);
}

// ---------------------------------------------------------------- preview

long long QueueRunner::previewStart(long long durationSeconds, bool dvd, RandomSource& random) {
  const int d = static_cast<int>(std::clamp<long long>(durationSeconds, 0, INT_MAX));
  const long long r = random.below(d);
  const long long start = dvd ? d / 10 + r / 2 : d / 10 + r * 10 / 16;
  // A sample that ran past the end would be shorter than its ten seconds.
  return std::min<long long>(start, std::max(0, d - kPreviewSeconds));
}

bool QueueRunner::dxButton16Click() {
  if (runActive()) return false;
  if (model_.settings().Edit1.empty()) {
    dialogs_.showMessage(Lang("Lang_EmptyField"));
    return false;
  }
  MainModel::Edit edit = model_.edit(kTaskListChanged | kControlsChanged);
  JobSettings& s = edit.settings();
  const bool dvd = s.modeDVD;
  const long long start = previewStart(s.Vidsize / 1000, dvd, random_);
  AddJobOutcome job = previewJob(s, model_.Device(), {model_.LMax(), model_.HMax()}, start);
  // The rounded output size and the raised scale size stay, as after "Add
  // to the list".
  s = std::move(job.settings);
  if (!job.added) {
    dialogs_.showMessage(job.message);
    return false;
  }
  Result<TaskRecord> record = readTaskLine(job.taskLines.front());
  previewDestination_ = record.ok() ? record->destination : s.Edit2;

  edit.ListBox7() = model_.ListBox1();
  edit.ListBox1() = job.taskLines;
  monitor_.setPreviewDvdMark(dvd);
  s.modeDVD = false;  // the sample is one file, whatever the source
  monitor_.setPreviewRunning(true);
  if (!startRun()) {
    restorePreviewState();
    return false;
  }
  previewPending_ = true;
  return true;
}

void QueueRunner::restorePreviewState() {
  monitor_.setPreviewRunning(false);
  MainModel::Edit edit = model_.edit(kTaskListChanged | kControlsChanged);
  edit.settings().modeDVD = monitor_.previewDvdMark();
  edit.ListBox1() = model_.ListBox7();
}

std::optional<PreviewSample> QueueRunner::endPreview() {
  if (!previewPending_) return std::nullopt;
  previewPending_ = false;
  restorePreviewState();
  host_.setMainWindowEnabled(true);
  return PreviewSample{.workDir = workDir_,
                       .orientation = model_.Orientation(),
                       .destination = previewDestination_,
                       .shortDevice = model_.getShortDevice()};
}

}  // namespace velmora
