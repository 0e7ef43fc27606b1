// The zero-filled file check, on sparse files of any size up to 64 GiB.

#include <algorithm>
#include <vector>

#include "fuzz/MemoryFile.h"
#include "fuzz/ReadFileFuzz.h"
#include "platform/ZeroFilled.h"

namespace velmora::fuzz {
namespace {

uint64_t littleEndian(std::string_view bytes, size_t at, size_t count) {
  uint64_t value = 0;
  for (size_t i = count; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// What the check reads whatever the size: the first 64 KiB, the last 4 KiB.
constexpr off_t kHead = 64 * 1024;
constexpr off_t kTail = 4 * 1024;

// Sizes spread over 0 to 64 GiB: the first byte picks a power of two, the
// next three a length within it.
off_t sizeOf(std::string_view input) {
  const unsigned power = static_cast<unsigned char>(input[0]) % 37;
  const uint64_t within = littleEndian(input, 1, 3);
  if (power < 24) return static_cast<off_t>(within % ((uint64_t{1} << power) + 1));
  return static_cast<off_t>((uint64_t{1} << power) + within * (uint64_t{1} << (power - 24)));
}

}  // namespace

std::string zeroFilled(std::string_view input) {
  if (input.size() < 4) return "";
  const off_t size = sizeOf(input);
  MemoryFile file;
  if (!file.ok() || !file.resize(size)) return "";
  std::vector<off_t> written;
  for (size_t at = 4; size > 0 && at + 5 <= input.size(); at += 5) {
    // Offsets reach the whole file: 4 bytes times the size's 4 GiB share.
    const uint64_t stride = std::max<uint64_t>(1, static_cast<uint64_t>(size) >> 32);
    const off_t offset = static_cast<off_t>(littleEndian(input, at, 4) * stride % size);
    if (!file.write(offset, input.substr(at + 4, 1))) return "";
    written.push_back(offset);
  }
  // A later byte may set a place back to zero: what counts is what is there.
  bool data = false;
  bool dataWhereRead = false;
  for (const off_t offset : written) {
    if (file.byteAt(offset) == 0) continue;
    data = true;
    dataWhereRead = dataWhereRead || offset < kHead || offset >= size - kTail;
  }
  const bool zero = looksZeroFilled(file.path());
  if (size == 0) return zero ? "an empty file passes for zero-filled" : "";
  if (!data && !zero) return "a file of zeros does not pass for zero-filled";
  if (dataWhereRead && zero) return "a file with data in its first 64 KiB or last 4 KiB passes";
  return "";
}

}  // namespace velmora::fuzz
