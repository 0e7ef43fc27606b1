/*
 * Checks that writeAll delivers a large text whole through a pipe to a slower reader, fails once
 * the reader is gone, and succeeds on empty input even with an invalid descriptor.
 */
#include "platform/WriteAll.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace velmora {
namespace {

TEST(WriteAllTest, WritesMoreThanAPipeHoldsAndReportsAGoneReader) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string bytes(256 * 1024, 'x');  // larger than a pipe's buffer: short writes
  const pid_t reader = ::fork();
  if (reader == 0) {
    ::close(fds[1]);
    char buffer[4096];
    std::size_t total = 0;
    // Ends at end of file, which comes only when no write end is open; hence the child closes its
    // own copy first.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) total += n;
    ::_exit(total == bytes.size() ? 0 : 1);
  }
  ::close(fds[0]);
  EXPECT_TRUE(writeAll(fds[1], bytes));
  ::close(fds[1]);
  int status = 0;
  ::waitpid(reader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  // Writing to a pipe without a reader raises SIGPIPE, which by default would end the test
  // process; ignored, it becomes a failed write.
  const auto old = ::signal(SIGPIPE, SIG_IGN);
  EXPECT_FALSE(writeAll(fds[1], "lost"));
  ::signal(SIGPIPE, old);
  ::close(fds[1]);
  EXPECT_TRUE(writeAll(-1, ""));  // nothing to write: nothing fails
}

}  // namespace
}  // namespace velmora
