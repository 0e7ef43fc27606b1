#include "cli/CliSession.h"

#include <unistd.h>

#include <cstdio>

#include "cli/RunFollower.h"
#include "cli/StopSignals.h"
#include "core/Clock.h"
#include "core/SubtitleEncoding.h"
#include "core/Version.h"
#include "jobs/RandomSource.h"
#include "platform/JobState.h"
#include "platform/RunGroup.h"
#include "platform/SystemUtils.h"

namespace velmora::cli {
namespace {

void sayStoreWait(const std::string& message) {
  std::fprintf(stderr, "velmora-cli: %s\n", message.c_str());
}

}  // namespace

Result<std::unique_ptr<CliSession>> CliSession::open(SessionPurpose purpose) {
  std::unique_ptr<CliSession> session(new CliSession());
  if (Status prepared = session->prepare(purpose); !prepared) return prepared.takeError();
  return session;
}

bool CliSession::busyError(const std::string& message) {
  return RunLock::isBusy(message) || message.rfind("A run started earlier", 0) == 0;
}

Status CliSession::prepare(SessionPurpose purpose) {
  userStore_ = SqliteStore::openUserStore();
  if (!userStore_->isOpen())
    return fail("Cannot open the settings store " + userStore_->path() + ": " +
                userStore_->lastError());
  storeWatch_ = std::make_unique<StoreHoldWatch>(*userStore_, Clock::system(),
                                                 &StopSignals::arrived, &sayStoreWait);
  if (purpose == SessionPurpose::Run) {
    if (std::string damage = userStore_->damage(); !damage.empty())
      return fail(damagedStoreMessage(userStore_->path(), damage));
    if (Status free = waitForStore(); !free) return free;
  }
  copyStoredSettings();

  const WorkingDirectoryConfig config = WorkingDirectoryConfig::fromSystem();
  if (!config.notice.empty())
    std::fprintf(stderr, "velmora-cli: note: %s\n", config.notice.c_str());
  Result<ScratchFolder> scratch = ScratchFolder::make(config);
  if (!scratch) return scratch.takeError();
  scratch_.emplace(std::move(scratch).value());
  if (purpose == SessionPurpose::Run) {
    if (Status ready = prepareRunFolder(config); !ready) return ready;
  } else {
    // Looking touches neither the shared working directory nor the stored
    // TempRep; only the font lookup is wanted, on the settings copy.
    workingDirectory_ = std::make_unique<WorkingDirectory>(settingsCopy_, config);
    workingDirectory_->FntFile();
    workDir_ = scratch_->path();
  }
  buildEngine();
  return Status::success();
}

Status CliSession::prepareRunFolder(const WorkingDirectoryConfig& config) {
  workingDirectory_ = std::make_unique<WorkingDirectory>(*userStore_, config);
  Result<std::string> dir = workingDirectory_->TmpRep();
  if (!workingDirectory_->notice().empty())
    std::fprintf(stderr, "velmora-cli: note: %s\n", workingDirectory_->notice().c_str());
  if (!dir || !workingDirectory_->adopted())
    return fail("The working directory cannot be used: " + workingDirectory_->problem());
  auto lock = RunLock::tryAcquire(*dir, "velmora-cli, process " + std::to_string(::getpid()));
  if (!lock) return lock.takeError();
  lock_.emplace(std::move(lock).value());
  workingDirectory_->prepareResolvedFolder(WorkingFiles::Engine);
  workDir_ = *dir;
  // The scripts' interpreter: without it no step of a run can start.
  if (::access((workDir_ + "mencodersh").c_str(), X_OK) != 0)
    return fail("The working files could not be written into " + workDir_);
  // A run whose front end was killed goes on in its own process group;
  // starting another would mix their job-state values.
  if (auto group = RunGroup::find(workDir_))
    return fail("A run started earlier is still encoding (process group " + std::to_string(*group) +
                "). Wait for it to end, or end it with: kill -TERM -" + std::to_string(*group));
  // A stopped run's record names a group that is gone: it must not refuse
  // a later run, nor name whatever group takes up its id.
  RunGroup::forgetStale(workDir_);
  return Status::success();
}

// Before the run writes anything there: a store another process keeps
// locked would hold every write of the run for the store's busy limit.
// Reading never waits (WAL), so a session that only looks goes on.
Status CliSession::waitForStore() {
  for (;;) {
    switch (storeWatch_->check()) {
      case StoreHoldWatch::State::Free:
        return Status::success();
      case StoreHoldWatch::State::GaveUp:
        return fail(storeWatch_->gaveUpMessage());
      case StoreHoldWatch::State::Taken:
      case StoreHoldWatch::State::Waiting:
        break;
    }
    Clock::system().sleepMs(20);
  }
}

// The model reads and writes its settings in a copy: the command line starts
// from the user's saved choices but never changes them.
void CliSession::copyStoredSettings() {
  for (const std::string& name : userStore_->valueNames(kVelmoraKey)) {
    if (auto text = userStore_->readString(kVelmoraKey, name))
      settingsCopy_.writeString(kVelmoraKey, name, *text);
    else if (auto number = userStore_->readInt(kVelmoraKey, name))
      settingsCopy_.writeInt(kVelmoraKey, name, *number);
  }
}

void CliSession::buildEngine() {
  model_ = std::make_unique<MainModel>(settingsCopy_, modelHost_, modelDialogs_);
  model_->InterfaceGraphique = false;
  model_->FontFile = workingDirectory_->fontFile();
  model_->SubSize = workingDirectory_->subSize();
  // As the start-up derives it from the system's code page.
  model_->encoding = encodingForCodeset(localeCodeset());
  model_->RestoreConfig();
  model_->MAJDevice();
  // Identification and the DVD listing always work in the scratch folder:
  // they never rewrite the files of a run, this session's or another's.
  selection_ = std::make_unique<SourceSelection>(*model_, scriptLauncher_, scratch_->path(),
                                                 selectionHost_, selectionDialogs_);
  monitor_ = std::make_unique<ProgressMonitor>(*userStore_, Clock::system(), processes_, powerOff_,
                                               monitorHost_, workDir_);
  runner_ = std::make_unique<QueueRunner>(
      QueueRunnerParts{*model_, *monitor_, *userStore_, Clock::system(), RandomSource::system(),
                       launcher_, runnerHost_, runnerDialogs_, workDir_});
}

CliSession::~CliSession() {
  // As the window's close does: no job-state value outlives the run that
  // wrote it. Only the holder of the run lock may remove them.
  if (lock_ && userStore_) JobState(*userStore_).clearAtExit();
}

}  // namespace velmora::cli
