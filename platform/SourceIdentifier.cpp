#include "platform/SourceIdentifier.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/RelayedChild.h"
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

std::string identityLine(const std::string& absolutePath, const struct stat& info) {
  return "VELMORA_SOURCE=" + std::to_string(info.st_size) + ":" +
         std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + ":" +
         absolutePath;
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
  std::ifstream in(key.cacheFile);
  std::string first;
  if (!in || !std::getline(in, first) || first != key.identity) return std::nullopt;
  std::ostringstream rest;
  rest << in.rdbuf();
  const SourceDescription description = parseSourceDescription(rest.str());
  if (!description.identified()) return std::nullopt;
  return description;
}

SourceDescription SourceIdentifier::askPlayer(const std::string& absolutePath) const {
  std::string output;
  RelayOptions options;
  options.onStdout = [&output](std::string_view chunk) {
    if (output.size() < 1024 * 1024) output.append(chunk);
  };
  options.stdinFromNull = true;
  options.timeout = kIdentifyTimeout;
  const auto run = runRelayed(player_,
                              {"-noconfig", "all", "-really-quiet", "-identify", "-frames", "0",
                               "-vo", "null", "-ao", "null", "--", absolutePath},
                              options);
  if (!run || run->timedOut) return {};
  return parseSourceDescription(output);
}

SourceDescription SourceIdentifier::identify(const std::string& path) {
  const auto key = keyOf(path);
  if (!key) return {};
  if (auto known = cached(*key)) return *known;
  SourceDescription description = askPlayer(key->absolutePath);
  if (description.identified()) remember(path, description);
  return description;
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
  const SourceDescription description = parseSourceDescription(identifyOutput);
  if (!description.identified()) return false;
  remember(path, description);
  return cached(*key).has_value();
}

std::string sourceCacheDir() { return XdgPaths::appCacheDir() + "/sources"; }

}  // namespace velmora
