/*
 * Gives a test process a private folder tree and small file helpers that work in it.
 * isolateUserDirectories must run first: makeTempDir builds its paths on the root it stores.
 */
#include "tests/support/TestEnvironment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velmora::test {
namespace {

std::string& root() {
  static std::string path;
  return path;
}

std::string makeDir(const std::string& path) {
  ::mkdir(path.c_str(), 0700);
  return path;
}

}  // namespace

void isolateUserDirectories() {
  const char* base = std::getenv("TMPDIR");
  // TMPDIR is read here, before the loop below points it inside the new root; mkdtemp then
  // replaces the X's in place.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmora-test-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root() = pattern;
  const std::pair<const char*, const char*> dirs[] = {
      {"HOME", "home"},           {"XDG_CONFIG_HOME", "config"},
      {"XDG_DATA_HOME", "data"},  {"XDG_CACHE_HOME", "cache"},
      {"XDG_RUNTIME_DIR", "run"}, {"TMPDIR", "tmp"},
  };
  for (const auto& [var, name] : dirs) ::setenv(var, makeDir(root() + "/" + name).c_str(), 1);
}

const std::string& isolatedRoot() { return root(); }

std::string makeTempDir(const std::string& hint) {
  static std::atomic<int> counter{0};
  // The counter is shared by all hints, so "avi" then "t" give avi-1 and t-2, and being atomic it
  // hands no number out twice across threads.
  return makeDir(root() + "/" + hint + "-" + std::to_string(++counter));
}

std::string binDir() { return VELMORA_BIN_DIR; }

std::string outputDir(const std::string& name) {
  const std::string path = std::string(VELMORA_TEST_OUTPUT_DIR) + "/" + name;
  std::filesystem::create_directories(path);
  return path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so a reader opening the file
  // afterwards gets the whole content.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace velmora::test
