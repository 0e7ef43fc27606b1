#include "platform/RunGroup.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "core/Text.h"
#include "platform/RunProcesses.h"

namespace velmora {
namespace {

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  std::getline(in, text, '\0');
  return text;
}

}  // namespace

const std::string& RunGroup::fileName() {
  static const std::string name = "velmoraRun.pgid";
  return name;
}

std::string RunGroup::recordPath(const std::string& workDir) {
  if (workDir.empty()) return fileName();
  return workDir + (endsWith(workDir, "/") ? "" : "/") + fileName();
}

bool RunGroup::record(const std::string& workDir, pid_t group) {
  const std::string path = recordPath(workDir);
  const std::string temporary = path + "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << group << '\n';
    if (!out.flush()) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

void RunGroup::forget(const std::string& workDir, pid_t group) {
  if (recorded(workDir) == group) std::remove(recordPath(workDir).c_str());
}

std::optional<pid_t> RunGroup::recorded(const std::string& workDir) {
  const auto number = parseWholeNumber(trim(readWhole(recordPath(workDir))));
  if (!number || *number <= 1 || *number > 0x7fffffff) return std::nullopt;
  return static_cast<pid_t>(*number);
}

std::optional<pid_t> RunGroup::find(const std::string& workDir) {
  const auto group = recorded(workDir);
  if (!group || RunProcesses(*group).encoderProcesses().empty()) return std::nullopt;
  return group;
}

bool RunGroup::signal(const std::string& workDir, int signal) {
  const auto group = find(workDir);
  return group && ::kill(-*group, signal) == 0;
}

}  // namespace velmora
