#include "cli/CliSession.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/Clock.h"
#include "core/Version.h"
#include "jobs/RandomSource.h"
#include "platform/JobState.h"
#include "platform/RunGroup.h"

namespace velmora::cli {
namespace {

// A private folder below the temporary directory for a session that must not
// touch the shared working directory.
Result<std::string> makeScratchRoot() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      (tmp && tmp[0] == '/' ? std::string(tmp) : std::string("/tmp")) + "/velmora-cli-XXXXXX";
  if (!::mkdtemp(pattern.data())) return fail("Cannot make a scratch working directory.");
  return pattern;
}

}  // namespace

Result<std::unique_ptr<CliSession>> CliSession::open(SessionPurpose purpose) {
  std::unique_ptr<CliSession> session(new CliSession());
  if (Status prepared = session->prepare(purpose); !prepared) return prepared.takeError();
  return session;
}

bool CliSession::busyError(const std::string& message) {
  return message == RunLock::kBusyMessage || message.rfind("A run started earlier", 0) == 0;
}

Status CliSession::prepare(SessionPurpose purpose) {
  userStore_ = SqliteStore::openUserStore();
  if (!userStore_->isOpen())
    return fail("Cannot open the settings store " + userStore_->path() + ": " +
                userStore_->lastError());
  copyStoredSettings();

  auto lock = RunLock::acquire();
  if (lock) lock_.emplace(std::move(lock.value()));
  if (!lock && purpose == SessionPurpose::Run) return lock.takeError();

  if (lock_) {
    if (Status ready = prepareWorkingDirectory(*userStore_, WorkingDirectoryConfig::fromSystem());
        !ready)
      return ready;
    // A run whose front end was killed goes on in its own process group;
    // starting another would mix their job-state values.
    if (auto group = RunGroup::find(workDir_); group && purpose == SessionPurpose::Run)
      return fail("A run started earlier is still encoding (process group " +
                  std::to_string(*group) + "). Wait for it to end, or end it with: kill -TERM -" +
                  std::to_string(*group));
  } else {
    auto root = makeScratchRoot();
    if (!root) return root.takeError();
    scratchRoot_ = *root;
    WorkingDirectoryConfig config = WorkingDirectoryConfig::fromSystem();
    config.systemTempDir = scratchRoot_;
    // The scratch folder's name must not become the stored TempRep.
    if (Status ready = prepareWorkingDirectory(settingsCopy_, config); !ready) return ready;
  }
  buildEngine();
  return Status::success();
}

Status CliSession::prepareWorkingDirectory(KeyValueStore& store, WorkingDirectoryConfig config) {
  workingDirectory_ = std::make_unique<WorkingDirectory>(store, std::move(config));
  workingDirectory_->prepareAtStart();
  workDir_ = workingDirectory_->tempRep();
  if (workDir_.empty())
    return fail("The working directory cannot be used: " + workingDirectory_->problem());
  if (::access((workDir_ + "PDA_gauche.bmp").c_str(), F_OK) != 0)
    return fail("The working files could not be written into " + workDir_);
  return Status::success();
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
  model_ = std::make_unique<MainModel>(settingsCopy_, modelHost_);
  model_->InterfaceGraphique = false;
  model_->FontFile = workingDirectory_->fontFile();
  model_->SubSize = workingDirectory_->subSize();
  model_->RestoreConfig();
  model_->MAJDevice();
  selection_ =
      std::make_unique<SourceSelection>(*model_, scriptLauncher_, workDir_, selectionHost_);
  monitor_ = std::make_unique<ProgressMonitor>(*userStore_, Clock::system(), processes_, powerOff_,
                                               monitorHost_, workDir_);
  runner_ = std::make_unique<QueueRunner>(QueueRunnerParts{*model_, *monitor_, *userStore_,
                                                           Clock::system(), RandomSource::system(),
                                                           launcher_, runnerHost_, workDir_});
}

CliSession::~CliSession() {
  // As the window's close does: no job-state value outlives the run that
  // wrote it. Only the holder of the run lock may remove them.
  if (lock_ && userStore_) JobState(*userStore_).clearAtExit();
  if (!scratchRoot_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(scratchRoot_, ignored);
  }
}

}  // namespace velmora::cli
