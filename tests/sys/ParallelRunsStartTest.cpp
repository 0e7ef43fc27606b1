// The runner of a split encode's encoders names each job's process once it
// runs, so that the encoder wrapper can watch it (platform/EncoderRunWatch.h).

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/ParallelRuns.h"

namespace velmora {
namespace {

TEST(ParallelRunsStartTest, EachJobsProcessIsNamedBeforeItEnds) {
  std::map<size_t, pid_t> started;
  std::map<size_t, std::string> said;
  bool endedBeforeStart = false;
  ParallelCallbacks callbacks;
  callbacks.onStarted = [&](size_t job, pid_t pid) { started[job] = pid; };
  callbacks.onOutputLine = [&](size_t job, std::string_view line) { said[job] = line; };
  callbacks.onEnd = [&](size_t job, int status) {
    endedBeforeStart |= !started.count(job);
    return status;
  };
  const auto outcome = runAtOnce({{"/bin/sh", {"-c", "echo $$"}},
                                  {"/bin/sh", {"-c", "echo $$"}},
                                  {"/bin/sh", {"-c", "echo $$"}}},
                                 2, callbacks);
  ASSERT_TRUE(outcome) << outcome.error();
  EXPECT_FALSE(endedBeforeStart);
  ASSERT_EQ(started.size(), 3u);
  for (const auto& [job, pid] : started) EXPECT_EQ(said[job], std::to_string(pid)) << job;
}

}  // namespace
}  // namespace velmora
