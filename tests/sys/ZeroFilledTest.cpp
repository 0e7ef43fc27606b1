#include "platform/ZeroFilled.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/TestEnvironment.h"

namespace velmora {
namespace {

// A file of `size` zero bytes (sparse: no disk used) with `bytes` written
// at `at`.
std::string zeroFile(const std::string& path, off_t size, off_t at = 0,
                     const std::string& bytes = "") {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::ftruncate(fd, size), 0);
  if (!bytes.empty()) {
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), ssize_t(bytes.size()));
  }
  ::close(fd);
  return path;
}

TEST(ZeroFilledTest, FilesOfZeroBytesAndFilesWithData) {
  const std::string dir = test::makeTempDir("zero");
  constexpr off_t kGiB = 1LL << 30;
  struct Case {
    const char* why;
    std::string path;
    bool zero;
  } cases[] = {
      // Read within a bounded time whatever the size: a sparse 30 GiB file
      // is answered at once (a read of it all would take minutes).
      {"30 GiB of zeros", zeroFile(dir + "/huge.avi", 30 * kGiB), true},
      {"one zero byte", zeroFile(dir + "/one.avi", 1), true},
      {"less than the head", zeroFile(dir + "/small.mpg", 1000), true},
      {"an AVI header", zeroFile(dir + "/riff.avi", 2 * kGiB, 0, "RIFF"), false},
      {"a stream after a megabyte of padding",
       zeroFile(dir + "/padded.ts", 16 << 20, 1 << 20, std::string(15 << 20, 'G')), false},
      {"an index at the very end", zeroFile(dir + "/tail.mp4", kGiB, kGiB - 1, "x"), false},
      {"data in the middle", zeroFile(dir + "/middle.mkv", kGiB, kGiB / 15 * 7, "data"), false},
      {"empty", zeroFile(dir + "/empty.avi", 0), false},
      {"missing", dir + "/missing.avi", false},
      {"a folder", dir, false},
  };
  for (const Case& c : cases) EXPECT_EQ(looksZeroFilled(c.path), c.zero) << c.why;
}

}  // namespace
}  // namespace velmora
