#include "platform/SourceIdentifier.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/MpegPsFile.h"
#include "platform/RelayedChild.h"
#include "platform/StreamProbe.h"
#include "platform/XdgPaths.h"

namespace velmora {
namespace {

// A player that hangs on a damaged file must not hold the encode up for long.
constexpr std::chrono::seconds kIdentifyTimeout{30};

std::string hexHash(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a, 64 bits
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
  return out;
}

// The change time and inode tell a file rewritten with its old size and
// modification time put back (as a copy keeping times does).
std::string identityLine(const std::string& absolutePath, const struct stat& info) {
  return "VELMORA_SOURCE=" + std::to_string(info.st_size) + ":" +
         std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + ":" +
         std::to_string(info.st_ctim.tv_sec) + "." + std::to_string(info.st_ctim.tv_nsec) + ":" +
         std::to_string(info.st_ino) + ":" + absolutePath;
}

constexpr size_t kLargestKnownLog = 1024 * 1024;

std::string logFileOf(const std::string& cacheFile) {
  return cacheFile.substr(0, cacheFile.size() - 4) + ".log";
}

// What a cache file holds after its identity line; nullopt when it is
// missing or was written for another version of the file.
std::optional<std::string> entryFor(const std::string& cacheFile, const std::string& identity) {
  std::ifstream in(cacheFile, std::ios::binary);
  std::string first;
  if (!in || !std::getline(in, first) || first != identity) return std::nullopt;
  std::ostringstream rest;
  rest << in.rdbuf();
  return rest.str();
}

// An MPEG program stream's length from its time stamps, once.
bool stampLength(const std::string& absolutePath, SourceDescription& d) {
  if (d.stampedLength) return false;
  if (auto length = mpegPsLength({absolutePath})) d.lengthSeconds = *length;
  d.stampedLength = true;
  return true;
}

// What the container tells beyond the player, once (no player is started).
bool probeOnce(const std::string& absolutePath, SourceDescription& d) {
  if (d.streamProbed || !d.identified()) return false;
  d.stream = probeStreams(absolutePath);
  d.streamProbed = true;
  return true;
}

}  // namespace

std::optional<SourceIdentifier::FileKey> SourceIdentifier::keyOf(const std::string& path) const {
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return std::nullopt;
  struct stat info {};
  if (::stat(resolved, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  FileKey key;
  key.absolutePath = resolved;
  key.identity = identityLine(key.absolutePath, info);
  key.cacheFile = cacheDir_ + "/" + hexHash(key.identity) + ".txt";
  return key;
}

std::optional<SourceDescription> SourceIdentifier::cached(const FileKey& key) const {
  const auto entry = entryFor(key.cacheFile, key.identity);
  if (!entry) return std::nullopt;
  const SourceDescription description = parseSourceDescription(*entry);
  if (!description.identified()) return std::nullopt;
  return description;
}

SourceDescription SourceIdentifier::askPlayer(const std::string& absolutePath,
                                              const std::vector<std::string>& extra) const {
  std::string output;
  RelayOptions options;
  options.onStdout = [&output](std::string_view chunk) {
    if (output.size() < 1024 * 1024) output.append(chunk);
  };
  options.stdinFromNull = true;
  options.timeout = kIdentifyTimeout;
  std::vector<std::string> args{"-noconfig", "all", "-really-quiet", "-identify", "-frames",
                                "0",         "-vo", "null",          "-ao",       "null"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.insert(args.end(), {"--", absolutePath});
  const auto run = runRelayed(player_, args, options);
  if (!run || run->timedOut) return {};
  SourceDescription answer = parseSourceDescription(output, absolutePath);
  answer.audioRateRead = true;
  return answer;
}

SourceDescription SourceIdentifier::identify(const std::string& path) {
  const auto key = keyOf(path);
  if (!key) return {};
  if (auto known = cached(*key)) {
    const bool probed = probeOnce(key->absolutePath, *known);
    bool completed = completeProgramStream(key->absolutePath, *known);
    // An entry from before the sound's rate was kept: the player tells it,
    // and what runs learned stays.
    if (known->hasAudio() && !known->audioRateRead) {
      known->audioRate = askPlayer(key->absolutePath).audioRate;
      known->audioRateRead = completed = true;
    }
    if (completed || probed) remember(path, *known);
    return *known;
  }
  SourceDescription description = askPlayer(key->absolutePath);
  completeProgramStream(key->absolutePath, description);
  probeOnce(key->absolutePath, description);
  if (description.identified()) remember(path, description);
  return description;
}

bool SourceIdentifier::completeProgramStream(const std::string& absolutePath,
                                             SourceDescription& d) const {
  if (d.demuxer != "mpegps") return false;
  bool changed = stampLength(absolutePath, d);
  if (!d.hasAudio() && !d.lavfProbed) {
    const SourceDescription lavf = askPlayer(absolutePath, {"-demuxer", "lavf"});
    if (lavf.hasAudio()) {
      d.audioFormat = lavf.audioFormat;
      d.audioCodec = lavf.audioCodec;
      d.needsLavfDemuxer = true;
    }
    d.lavfProbed = true;
    changed = true;
  }
  return changed;
}

void SourceIdentifier::remember(const std::string& path, const SourceDescription& description) {
  const auto key = keyOf(path);
  if (!key || !XdgPaths::ensureDirectory(cacheDir_)) return;
  // A cache that cannot be written only costs the next run an identification.
  (void)writeFileAtomically(key->cacheFile,
                            key->identity + "\n" + formatSourceDescription(description), 0600);
}

bool SourceIdentifier::seed(const std::string& path, std::string_view identifyOutput) {
  const auto key = keyOf(path);
  if (!key) return false;
  if (cached(*key)) return true;
  SourceDescription description = parseSourceDescription(identifyOutput, path);
  if (!description.identified()) return false;
  description.audioRateRead = true;
  // No player run here (the caller may be the interface): only the length
  // is taken from the time stamps; identify() completes the rest.
  if (description.demuxer == "mpegps") stampLength(key->absolutePath, description);
  probeOnce(key->absolutePath, description);
  remember(path, description);
  return cached(*key).has_value();
}

std::optional<SourceDescription> SourceIdentifier::known(const std::string& path) const {
  const auto key = keyOf(path);
  return key ? cached(*key) : std::nullopt;
}

std::optional<std::string> SourceIdentifier::knownLog(const std::string& path) const {
  const auto key = keyOf(path);
  if (!key) return std::nullopt;
  auto log = entryFor(logFileOf(key->cacheFile), key->identity);
  if (!log || log->empty() || log->size() > kLargestKnownLog) return std::nullopt;
  return log;
}

void SourceIdentifier::rememberLog(const std::string& path, std::string_view log) {
  if (log.empty() || log.size() > kLargestKnownLog) return;
  const auto key = keyOf(path);
  if (!key || entryFor(logFileOf(key->cacheFile), key->identity) == log) return;
  if (!XdgPaths::ensureDirectory(cacheDir_)) return;
  std::string text = key->identity + "\n";
  text.append(log);
  // A lost entry only costs the next choice of the file an identification.
  (void)writeFileAtomically(logFileOf(key->cacheFile), text, 0600, false);
}

std::string sourceCacheDir() { return XdgPaths::appCacheDir() + "/sources"; }

std::string playerProgram() {
  const char* value = std::getenv("VELMORA_MPLAYER");
  return (value && value[0] == '/') ? std::string(value) : "/usr/bin/mplayer";
}

}  // namespace velmora
