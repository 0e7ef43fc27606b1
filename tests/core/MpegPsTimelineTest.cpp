/*
 * Checks the search for time stamps in MPEG program streams, using small streams built byte by
 * byte. The helpers nest: pts makes the time stamp, video1 and video2 wrap it in a packet through
 * withLength, and pack1 or pack2 goes in front, so that an entry from scanPsVideo can name the
 * pack it came from. The second argument of scanPsVideo is the file position of the first byte
 * given and is added to the offsets.
 */
#include "core/MpegPsTimeline.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// The 33 bits are split 3, 15 and 15, each part closed by a bit set to 1, and count a 90 kHz
// clock. Half a second is 45000 ticks and, with marker 2, gives the bytes 21 00 03 5F 91.
std::string pts(uint64_t ticks, unsigned marker) {
  std::string b(5, '\0');
  b[0] = static_cast<char>(marker << 4 | ((ticks >> 29) & 0x0E) | 1);
  b[1] = static_cast<char>(ticks >> 22);
  b[2] = static_cast<char>(((ticks >> 14) & 0xFE) | 1);
  b[3] = static_cast<char>(ticks >> 7);
  b[4] = static_cast<char>(((ticks << 1) & 0xFE) | 1);
  return b;
}

std::string startCode(unsigned code) { return std::string("\0\0\1", 3) + static_cast<char>(code); }

// The length takes two bytes, high one first, and counts the body alone, so a body may have at
// most 65535 bytes.
std::string withLength(unsigned code, const std::string& body) {
  return startCode(code) + static_cast<char>(body.size() >> 8) + static_cast<char>(body.size()) +
         body;
}

// An MPEG-2 pack header (14 bytes, no stuffing).
std::string pack2() { return startCode(0xBA) + std::string("\x44\0\4\0\4\1\0\0\3\xF8", 10); }
// An MPEG-1 pack header (12 bytes).
std::string pack1() { return startCode(0xBA) + std::string("\x21\0\1\0\1\x80\0\1", 8); }

// A group opens with a sequence header (0xB3) here and with a group header (0xB8) in video1, so
// opensGroup is checked for both.
std::string video2(double seconds, bool group) {
  const std::string payload =
      (group ? startCode(0xB3) + std::string(8, '\x11') : "") + startCode(0x00) + "picture";
  return withLength(0xE0, std::string("\x80\x80\x05", 3) +
                              pts(static_cast<uint64_t>(seconds * 90000), 2) + payload);
}

std::string video1(double seconds, bool group) {
  const std::string payload = (group ? startCode(0xB8) + "gop" : "") + startCode(0x00) + "pic";
  // Stuffing, the buffer size, then the time stamp.
  return withLength(0xE0, std::string("\xFF\xFF\x40\x20", 4) +
                              pts(static_cast<uint64_t>(seconds * 90000), 2) + payload);
}

TEST(MpegPsTimelineTest, ListsVideoTimeStampsWithTheirPacksAndGroups) {
  const std::string audio = withLength(0xC0, std::string("\x80\x80\x05", 3) + pts(0, 2) + "mp2");
  // The padding packet (0xBE) must give no entry, hence four entries from five packets.
  const std::string mpeg2 = pack2() + video2(0.5, true) + audio + pack2() + video2(0.54, false) +
                            withLength(0xBE, std::string(20, '\xFF')) + pack2() + video2(1.0, true);
  const auto packets = scanPsVideo(mpeg2, 1000);
  ASSERT_EQ(packets.size(), 4u);
  EXPECT_EQ(packets[0].packOffset, 1000u);
  EXPECT_DOUBLE_EQ(packets[0].seconds, 0.5);
  EXPECT_TRUE(packets[0].opensGroup);
  EXPECT_FALSE(packets[1].video) << "the audio packet counts for the length";
  EXPECT_DOUBLE_EQ(packets[1].seconds, 0.0);
  EXPECT_FALSE(packets[1].opensGroup);
  EXPECT_FALSE(packets[2].opensGroup);
  EXPECT_EQ(packets[3].packOffset, 1000 + mpeg2.rfind(pack2()));
  EXPECT_TRUE(packets[3].opensGroup);

  // A DVD's subpictures travel in private stream 1 beside its AC-3: only
  // the audio substreams count.
  const std::string dvd =
      pack2() + withLength(0xBD, std::string("\x80\x80\x05", 3) + pts(90000, 2) + "\x80" + "ac3") +
      withLength(0xBD, std::string("\x80\x80\x05", 3) + pts(900000, 2) + "\x20spu");
  const auto dvdPackets = scanPsVideo(dvd, 0);
  // The first payload byte decides: 0x80 is kept, with 90000 ticks or 1.0 s, and 0x20 at 10 s is
  // left out.
  ASSERT_EQ(dvdPackets.size(), 1u);
  EXPECT_DOUBLE_EQ(dvdPackets[0].seconds, 1.0);

  const std::string mpeg1 = pack1() + video1(2.0, true) + pack1() + video1(2.04, false);
  const auto old = scanPsVideo(mpeg1, 0);
  ASSERT_EQ(old.size(), 2u);
  EXPECT_DOUBLE_EQ(old[0].seconds, 2.0);
  EXPECT_TRUE(old[0].opensGroup);
  EXPECT_FALSE(old[1].opensGroup);
}

TEST(MpegPsTimelineTest, AWindowFromTheMiddleOfAFileStartsAtItsFirstPack) {
  const std::string stream = pack2() + video2(3.0, true) + pack2() + video2(3.04, false);
  // The video packet at 3.0 s is whole in this window but has no complete pack header before it,
  // so it is skipped and the first entry is the one at 3.04 s.
  const std::string window = stream.substr(7);  // inside the first pack header
  const auto packets = scanPsVideo(window, 7);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_DOUBLE_EQ(packets[0].seconds, 3.04);
  EXPECT_EQ(packets[0].packOffset, stream.rfind(pack2()));
  // Cut off inside a packet's payload: listed while its header is whole.
  EXPECT_EQ(scanPsVideo(stream.substr(0, pack2().size() + 20), 0).size(), 1u);
  EXPECT_TRUE(scanPsVideo("not a program stream", 0).empty());
}

}  // namespace
}  // namespace velmora
