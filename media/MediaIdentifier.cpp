#include "media/MediaIdentifier.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "core/IdentifiedFacts.h"
#include "core/LangTexts.h"
#include "core/MediaCommands.h"
#include "core/Sarouk.h"
#include "core/ScriptDialect.h"
#include "core/Text.h"
#include "media/SourceFileCheck.h"
#include "platform/AtomicFile.h"
#include "platform/ScriptWriter.h"
#include "platform/SourceIdentifier.h"
#include "platform/SystemUtils.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Names in the working directory are matched without regard to case, as the
// files were once on a case-blind file system.
void removeIgnoringCase(const std::string& workDir, const std::string& name) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(workDir, error))
    if (equalsIgnoreCase(entry.path().filename().string(), name)) fs::remove(entry.path(), error);
}

std::string findIgnoringCase(const std::string& workDir, const std::string& name) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(workDir, error))
    if (equalsIgnoreCase(entry.path().filename().string(), name)) return entry.path().string();
  return "";
}

std::string readWhole(const std::string& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    std::fclose(file);
  }
  return text;
}

std::string searchPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  for (const auto& folder : split(path ? path : "/usr/bin:/bin", ':')) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Below this, a working folder whose player log stopped short is taken to
// be full: the log is a few kilobytes.
constexpr unsigned long long kFullBelow = 1024 * 1024;

std::optional<unsigned long long> systemFreeSpace(const std::string& path) {
  return freeSpaceBytes(path);
}

std::string megabytes(unsigned long long bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

}  // namespace

MediaIdentifier::MediaIdentifier(std::string workDir, IdentifyScriptRunner& runner)
    : workDir_(std::move(workDir)), freeSpace_(systemFreeSpace), runner_(&runner) {}

MediaIdentifier::MediaIdentifier(std::string workDir)
    : workDir_(std::move(workDir)), freeSpace_(systemFreeSpace) {}

// The player ends its answer with "ID_EXIT=..."; an answer without it lost
// its end when the working folder's disk is full, and what is left of it
// must not be taken for what the player found in the file.
Status MediaIdentifier::checkAnswerWritten(const std::string& log) const {
  if (log.find("ID_EXIT=") != std::string::npos || !freeSpace_) return Status::success();
  const auto free = freeSpace_(workDir_);
  if (!free || *free >= kFullBelow) return Status::success();
  return fail(Lang("Lang_WorkFolderFull") + "\r" + workDir_ + "\r" + Lang("Lang_FreeSpace") +
              " : " + megabytes(*free) + " MB");
}

// The working directory's player link, as the scripts expect; else the one on
// PATH by its full (quoted) path.
Result<std::string> MediaIdentifier::playerWord() const {
  const ScriptDialect& dialect = ScriptDialect::posix();
  if (::access(workFilePath(workDir_, "mplayer").c_str(), X_OK) == 0)
    return localPlayerWord(dialect);
  const std::string installed = searchPath("mplayer");
  if (installed.empty()) return fail("MPlayer was not found: it is needed to identify videos.");
  return dialect.quote(installed);
}

Result<Identification> MediaIdentifier::mplayer_VidInfo(const std::string& Fichier) const {
  auto script = prepare(Fichier);
  if (!script) return script.takeError();
  if (!runner_) return fail("No program runner was given for " + workDir_ + ".");
  if (script->empty()) return finish(Fichier);
  if (Status ran = runner_->runScript(workDir_, *script); !ran) return ran.takeError();
  return finish(Fichier);
}

Result<std::string> MediaIdentifier::prepare(const std::string& Fichier) const {
  if (Status source = checkSourceFile(Fichier); !source) return source.takeError();
  auto player = playerWord();
  if (!player) return player.takeError();

  const ScriptDialect& dialect = ScriptDialect::posix();
  removeIgnoringCase(workDir_, "log.txt");
  // A file identified before and unchanged since: its answer is put where
  // the player would have written it, and there is no script to run.
  // The player's start is most of an identification's cost.
  if (auto known = SourceIdentifier("", sourceCacheDir()).knownLog(Fichier))
    if (writeFileAtomically(workFilePath(workDir_, "log.txt"), *known, 0644, false).ok())
      return std::string();
  Status written =
      writeScriptFile(workDir_, {identifyScriptLine(dialect, *player, Fichier)}, dialect);
  if (!written) return written.takeError();
  return std::string(dialect.scriptFileName());
}

Result<Identification> MediaIdentifier::finish(const std::string& Fichier) const {
  const std::string logPath = findIgnoringCase(workDir_, "log.txt");
  const std::string log = logPath.empty() ? "" : readWhole(logPath);
  if (Status written = checkAnswerWritten(log); !written) return written.takeError();
  auto identification = parseIdentifyLog(log, Fichier);
  removeIgnoringCase(workDir_, "Temp.txt");
  if (!identification) return identification;
  if (!identification->videoIdentified)
    return fail(Sar_NomFichier(Fichier) +
                ": MPlayer found no video in this file (it is not a video, or it is too "
                "damaged to be read).");
  // The encoder wrapper asks the same player the same question before every
  // run; handing it this answer spares each job a player start. The cache
  // also reads what the container tells beyond the player.
  SourceIdentifier cache(playerProgram(), sourceCacheDir());
  cache.seed(Fichier, log);
  if (auto described = cache.known(Fichier))
    applyStreamFacts(identification.value(), described->stream);
  // A cut-off MP4 without its index passes for a raw DV stream of no length
  // whose frames do not decode; encoding it gives an empty file.
  if (identification->VidInfo.dsMediaDuration == 0 && !identification->frameDecoded)
    return fail(Sar_NomFichier(Fichier) +
                ": MPlayer cannot decode a frame of this file and finds no length in it (it is "
                "damaged or cut short).");
  identification->VidInfo.dsMediaFileSize = fileSizeMiB(Fichier);
  cache.rememberLog(Fichier, log);
  // The length to the fraction, and for MPEG program streams from their time
  // stamps (as the output check takes it): the player gives none, or one it
  // estimates from the stream's mux rate (53 s for a 60 s file). Their last
  // stamp is a frame before the end: the whole seconds are the nearest.
  const SourceDescription measured = cache.identify(Fichier);
  identification->lengthSeconds = measured.lengthSeconds;
  const double length = identification->lengthSeconds;
  const int seconds = static_cast<int>(measured.stampedLength ? std::lround(length) : length);
  const bool unknown = identification->VidInfo.dsMediaDuration == 0;
  if ((unknown || measured.stampedLength) && length >= 1 &&
      seconds != identification->VidInfo.dsMediaDuration) {
    identification->VidInfo.dsMediaDuration = seconds;
    deriveJobValues(identification.value());
  }
  return identification;
}

int fileSizeMiB(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  const long long mib = static_cast<long long>(info.st_size) / 1024 / 1024;
  return mib > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                               : static_cast<int>(mib);
}

}  // namespace velmora
