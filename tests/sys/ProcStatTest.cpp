/*
 * Checks the parsing of process stat lines as Linux gives them in /proc, first on fixed texts and
 * then on the running test process. Malformed or short lines must give no result rather than a
 * partly filled one.
 */
#include "platform/ProcStat.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace velmora {
namespace {

// A process name may itself hold spaces and parentheses, so only the last ")" ends it: "7 (a b) c)
// (d) Z 1 9 9" gives the name "a b) c) (d", state Z and group 9.
TEST(ProcStatTest, TheNameEndsAtTheLastParenthesis) {
  struct Case {
    std::string line;
    std::optional<ProcStat> expected;
  };
  const Case cases[] = {
      {"42 (mencoder) S 1 40 40 0", ProcStat{42, "mencoder", 'S', 40, std::nullopt}},
      {"7 (a b) c) (d) Z 1 9 9", ProcStat{7, "a b) c) (d", 'Z', 9, std::nullopt}},
      {"7 (cut", std::nullopt},
      {"x (sh) S 1 2 2", std::nullopt},
      {"7 (sh) S", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = parseProcStat(c.line);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.line;
    if (!got) continue;
    EXPECT_EQ(got->pid, c.expected->pid);
    EXPECT_EQ(got->name, c.expected->name);
    EXPECT_EQ(got->state, c.expected->state);
    EXPECT_EQ(got->group, c.expected->group);
  }
  EXPECT_TRUE(parseProcStat("7 (sh) Z 1 9 9")->ended());
  EXPECT_FALSE(parseProcStat("7 (sh) R 1 9 9")->ended());
}

TEST(ProcStatTest, TheCpuTimeIsUserAndSystemTimeAfterTheEightFieldsPastTheGroup) {
  // After group 40 come eight fields, 40 to the last 0, then 250 user and 50 system ticks: 300.
  EXPECT_EQ(
      parseProcStat("42 (a (b)) R 1 40 40 0 -1 4194304 100 0 0 0 250 50 0 0 20 0 1")->cpuTicks,
      300u);
  EXPECT_FALSE(parseProcStat("42 (mencoder) S 1 40 40 0")->cpuTicks) << "cut short";
  const auto self = processCpuSeconds(::getpid());
  ASSERT_TRUE(self.has_value());
  EXPECT_GE(*self, 0.0);
}

TEST(ProcStatTest, ThisProcessIsALiveMemberOfItsGroup) {
  const auto self = readProcStat(::getpid());
  ASSERT_TRUE(self.has_value());
  EXPECT_EQ(self->group, ::getpgrp());
  const auto members = liveGroupMembers(::getpgrp());
  ASSERT_TRUE(members.has_value());
  bool found = false;
  for (const ProcStat& member : *members) found = found || member.pid == ::getpid();
  EXPECT_TRUE(found);
  // No live members is an empty list, not a failed read.
  EXPECT_TRUE(liveGroupMembers(1)->empty());
}

}  // namespace
}  // namespace velmora
