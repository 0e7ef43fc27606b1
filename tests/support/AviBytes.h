#pragma once

// Building blocks of AVI files for tests that read or mend them: little-
// endian numbers, RIFF chunks (padded to an even size) and lists, and a
// stream header.

#include <cstdint>
#include <string>

namespace velmora::test::avi {

inline std::string le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}
inline std::string le16(uint16_t v) { return le32(v).substr(0, 2); }

inline std::string chunk(const std::string& id, const std::string& payload) {
  return id + le32(static_cast<uint32_t>(payload.size())) + payload +
         (payload.size() % 2 ? std::string(1, '\0') : "");
}
inline std::string list(const std::string& type, const std::string& payload) {
  return chunk("LIST", type + payload);
}

// An "strh" chunk: type, handler and the timing fields; the rest zero.
inline std::string streamHeader(const std::string& type, const std::string& handler, uint32_t scale,
                                uint32_t rate, uint32_t length, uint32_t sampleSize) {
  return chunk("strh", type + handler + le32(0) + le32(0) + le32(0) + le32(scale) + le32(rate) +
                           le32(0) + le32(length) + le32(0) + le32(0) + le32(sampleSize) +
                           std::string(8, '\0'));
}

}  // namespace velmora::test::avi
