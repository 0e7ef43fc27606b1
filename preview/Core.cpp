/*
 * Starts a player process, feeds its output line by line to the answer parser and passes the
 * resulting effects to the window. process_ carries the running state: it is set before the
 * process starts and cleared in playerEnded, and handlers compare it with their own process so
 * that late events of an earlier player are ignored. A stop goes from a written "quit" to a kill,
 * on the timer or on a second request, and both ways finish through playerEnded.
 */
#include "preview/Core.h"

#include <QProcess>
#include <QStringList>

#include "core/Sarouk.h"
#include "platform/ScriptWriter.h"
#include "preview/PlayerAnswers.h"

namespace velmora {
namespace {

constexpr int kQuitGraceMs = 1000;

QString toQString(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

Core::Core(std::string workDir) : workDir_(std::move(workDir)) {
  quitTimer_.setSingleShot(true);
  quitTimer_.setTimerType(Qt::PreciseTimer);
  quitTimer_.setInterval(kQuitGraceMs);
  QObject::connect(&quitTimer_, &QTimer::timeout, [this] { Terminate(); });
}

Core::~Core() {
  quitTimer_.stop();
  if (!process_) return;
  // The window is going away with this object: nothing more is reported.
  QObject::disconnect(process_, nullptr, nullptr, nullptr);
  process_->kill();
  process_->waitForFinished(1000);
}

void Core::Start() {
  if (process_ || MediaURL_.empty()) return;
  FirstChance_ = true;
  const PlayerSettings settings = window_ ? window_->playerSettings() : PlayerSettings{};
  commandLine_ = playerArguments(workFilePath(workDir_, "mplayer"), outputs_, settings, MediaURL_);
  PercentPos_ = 0;
  // A partial last line of the previous player must not run into the first line of this one.
  Data_ = LineSplitter();

  auto* process = new QProcess(&processes_);
  process_ = process;
  process->setProcessChannelMode(QProcess::MergedChannels);
  process->setWorkingDirectory(toQString(workDir_));
  QObject::connect(process, &QProcess::readyReadStandardOutput, process, [this, process] {
    if (process == process_) readOutput();
  });
  QObject::connect(process, &QProcess::finished, process,
                   [this, process] { playerEnded(process); });
  // A program that cannot start ends nothing: report it as an end, from the
  // event loop so the window hears of the start first.
  QObject::connect(
      process, &QProcess::errorOccurred, process,
      [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) playerEnded(process);
      },
      Qt::QueuedConnection);

  QStringList arguments;
  for (size_t i = 1; i < commandLine_.size(); ++i) arguments << toQString(commandLine_[i]);
  process->start(toQString(commandLine_.front()), arguments);
  if (window_) window_->SetupStart();
}

void Core::ForceStop() {
  if (!process_) return;
  // The first call asks politely; a second one before the player has ended skips the grace period
  // and kills.
  if (FirstChance_) {
    SendCommand("quit");
    FirstChance_ = false;
    quitTimer_.start();
    return;
  }
  Terminate();
}

void Core::Terminate() {
  // kill() does not wait, so process_ stays set and Running() stays true until the end event
  // arrives.
  if (process_) process_->kill();
}

void Core::SendCommand(const std::string& command) {
  if (!process_ || command.find_first_of("\r\n") != std::string::npos) return;
  const std::string line = command + "\n";
  process_->write(line.data(), static_cast<qint64>(line.size()));
}

std::string Core::SecondsToString(long long seconds) { return Sar_SecondsToString(seconds); }

long long Core::processId() const { return process_ ? process_->processId() : 0; }

void Core::readOutput() {
  const QByteArray bytes = process_->readAllStandardOutput();
  handleOutput(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void Core::handleOutput(std::string_view chunk) {
  Data_.feed(chunk, [this](std::string_view line) { handleLine(line); });
}

void Core::handleLine(std::string_view line) {
  if (!window_) return;
  const AnswerSource source{window_->sourceFile(), window_->mediaDuration()};
  const int timeShift = window_->mediaTimeShift();
  // Starts as the window's own value, so the window is written to only when the line changed it.
  int newTimeShift = timeShift;
  const AnswerEffects effects = handleAnswerLine(line, source, PercentPos_, newTimeShift);
  if (newTimeShift != timeShift) window_->setMediaTimeShift(newTimeShift);
  if (effects.position) window_->setPosition(*effects.position);
  if (effects.percentChanged) window_->UpdateSeekBar();
  if (effects.playbackStarted) window_->SetupPlay();
}

void Core::playerEnded(QProcess* process) {
  if (process != process_) return;
  // What the player wrote last still counts ("Starting playback..." before
  // a quick death).
  readOutput();
  lastEndWasKill_ =
      process->exitStatus() == QProcess::CrashExit && process->error() != QProcess::FailedToStart;
  QObject::disconnect(process, nullptr, nullptr, nullptr);
  // This can run inside a signal of the process itself, so the object must not be deleted
  // directly.
  process->deleteLater();
  // Cleared, and the timer stopped, before the window is told: SetupStop() may then start a new
  // player without Start() refusing it or the old timer killing it.
  process_ = nullptr;
  quitTimer_.stop();
  if (window_) window_->SetupStop();
}

}  // namespace velmora
