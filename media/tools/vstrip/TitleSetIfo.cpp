/*
 * Decodes the bytes of a title set information file into a TitleSetIfo, or returns an error saying
 * what does not fit. readTitleSetIfo() checks the header, the stream counts and the position of
 * every program chain before it decodes anything. The attribute readers rely on those checks and
 * do none of their own. Stream attributes sit at fixed offsets in the first 0x400 bytes, while
 * playback times and substream numbers come from the chains, which are found through a table.
 */
#include "media/tools/vstrip/TitleSetIfo.h"

#include <cstdint>
#include <optional>

namespace velmora::vstrip {
namespace {

constexpr std::size_t kSector = 2048;

// Offsets inside the title set's information table (VTSI_MAT).
constexpr std::size_t kProgramChainTableSector = 0xCC;
constexpr std::size_t kVideoAttributes = 0x200;
constexpr std::size_t kAudioCount = 0x202;
constexpr std::size_t kAudioAttributes = 0x204;  // 8 entries of 8 bytes
constexpr std::size_t kSubpictureCount = 0x254;
constexpr std::size_t kSubpictureAttributes = 0x256;  // 32 entries of 6 bytes
constexpr std::size_t kTableEnd = 0x400;

// Offsets inside one program chain (PGC).
constexpr std::size_t kPlaybackTime = 0x04;
constexpr std::size_t kAudioControl = 0x0C;  // 8 words
constexpr std::size_t kProgramChainFixedSize = 0xEC;

// Big-endian reads that refuse to leave the file.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}
  std::size_t size() const { return data_.size(); }
  // Subtracting after the first test avoids offset + length, which could wrap. With 100 bytes,
  // offset 96 and length 8 compare 8 with 4 and are refused.
  bool holds(std::size_t offset, std::size_t length) const {
    return offset <= data_.size() && length <= data_.size() - offset;
  }
  // The number reads do not test the range: the caller must have established it with holds() or
  // the header check.
  std::uint8_t u8(std::size_t offset) const { return static_cast<std::uint8_t>(data_[offset]); }
  std::uint16_t u16(std::size_t offset) const {
    return static_cast<std::uint16_t>(u8(offset) << 8 | u8(offset + 1));
  }
  std::uint32_t u32(std::size_t offset) const {
    // Widened before the shift, because a 16-bit value promoted to int could be shifted into the
    // sign bit.
    return static_cast<std::uint32_t>(u16(offset)) << 16 | u16(offset + 2);
  }
  std::string_view text(std::size_t offset, std::size_t length) const {
    return data_.substr(offset, length);
  }

 private:
  std::string_view data_;
};

std::string languageCode(const Bytes& bytes, std::size_t offset, bool present) {
  if (!present) return "";
  std::string code;
  // One character that is no letter discards the whole code, so two zero bytes give "" while "EN"
  // gives "en".
  for (std::size_t i = 0; i < 2; ++i) {
    char c = static_cast<char>(bytes.u8(offset + i));
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return "";
    code += c;
  }
  return code;
}

// Resolution code of the video attributes: 720, 704 or 352 pixels wide, at
// full or half height of the television standard.
IfoVideo readVideo(const Bytes& bytes) {
  IfoVideo video;
  const std::uint8_t first = bytes.u8(kVideoAttributes);
  const std::uint8_t second = bytes.u8(kVideoAttributes + 1);
  // Three two-bit fields from the top: 0x5C is 01 01 11 00, which gives 1, 1 and 3, that is
  // MPEG-2, PAL and 16:9.
  video.mpegVersion = first >> 6;
  video.standard = (first >> 4) & 3;
  video.aspect = (first >> 2) & 3;
  const int fullHeight = video.standard == 1 ? 576 : 480;
  switch ((second >> 3) & 7) {
    case 0:
      video.width = 720, video.height = fullHeight;
      break;
    case 1:
      video.width = 704, video.height = fullHeight;
      break;
    case 2:
      video.width = 352, video.height = fullHeight;
      break;
    case 3:
    case 4:
      video.width = 352, video.height = fullHeight / 2;
      break;
    // Codes 5 to 7 leave width and height at 0.
    default:
      break;
  }
  return video;
}

// The player numbers a DVD's streams by their packet ids: AC-3 from 128,
// DTS from 136, LPCM from 160, MPEG audio from 0.
int playerStreamId(int coding, int substream) {
  switch (coding) {
    case 0:
      return 128 + substream;
    case 6:
      return 136 + substream;
    case 4:
      return 160 + substream;
    default:
      return substream;
  }
}

IfoAudio readAudio(const Bytes& bytes, std::size_t index, std::optional<int> substream) {
  const std::size_t at = kAudioAttributes + index * 8;
  IfoAudio audio;
  // The top three bits hold the coding, and bits 2 and 3 equal to 1 say that a language follows. A
  // first byte of 0x04 is therefore AC-3 with a language.
  audio.coding = bytes.u8(at) >> 5;
  audio.language = languageCode(bytes, at + 2, ((bytes.u8(at) >> 2) & 3) == 1);
  audio.sampleRate = ((bytes.u8(at + 1) >> 4) & 3) == 1 ? 96000 : 48000;
  // Stored as one less than the count: 5 means 6 channels.
  audio.channels = (bytes.u8(at + 1) & 7) + 1;
  audio.streamId = playerStreamId(audio.coding, substream.value_or(static_cast<int>(index)));
  return audio;
}

bool isBcd(std::uint8_t value, int limit) {
  // Both nibbles must be decimal digits and the value must stay below the limit. With limit 60,
  // 0x59 passes; 0x5A and 0x60 do not.
  return (value >> 4) <= 9 && (value & 15) <= 9 && (value >> 4) * 10 + (value & 15) < limit;
}

int fromBcd(std::uint8_t value) { return (value >> 4) * 10 + (value & 15); }

Result<IfoProgramChain> readPlaybackTime(const Bytes& bytes, std::size_t chain, int number) {
  const std::size_t at = chain + kPlaybackTime;
  const std::uint8_t frames = bytes.u8(at + 3);
  // The mask drops the top two bits of the frame byte, which are not part of the count. The count
  // is checked but not kept.
  if (!isBcd(bytes.u8(at), 100) || !isBcd(bytes.u8(at + 1), 60) || !isBcd(bytes.u8(at + 2), 60) ||
      !isBcd(frames & 0x3F, 31))
    return fail("program chain " + std::to_string(number) + " has an invalid playback time");
  return IfoProgramChain{fromBcd(bytes.u8(at)), fromBcd(bytes.u8(at + 1)),
                         fromBcd(bytes.u8(at + 2))};
}

Status checkHeader(const Bytes& bytes) {
  if (bytes.size() < 12) return fail("too short to be a DVD information file");
  if (bytes.text(0, 12) == "DVDVIDEO-VMG")
    return fail("this is the disc's menu information (VIDEO_TS.IFO), not a title set's");
  if (bytes.text(0, 12) != "DVDVIDEO-VTS") return fail("not a DVD title set information file");
  // Once this passes, all the fixed attribute offsets can be read: the last subpicture entry ends
  // at 0x256 + 32 * 6 = 0x316.
  if (!bytes.holds(0, kTableEnd)) return fail("the title set information is cut short");
  return Status::success();
}

// The program chain table: a count, then one (category, offset) pair per chain.
Result<std::vector<std::size_t>> programChainOffsets(const Bytes& bytes) {
  // The position is stored in sectors, so 2 means byte 4096. A 0 would point back at the header
  // and is refused below.
  const std::size_t table = std::size_t{bytes.u32(kProgramChainTableSector)} * kSector;
  if (table == 0 || !bytes.holds(table, 8))
    return fail("the program chain table lies outside the file");
  const std::size_t count = bytes.u16(table);
  // This also guarantees a non-empty result, which readTitleSetIfo() needs when it takes the front
  // element.
  if (count == 0) return fail("the title set has no program chain");
  if (!bytes.holds(table + 8, count * 8)) return fail("the program chain table is cut short");
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < count; ++i) {
    // Entries of 8 bytes follow an 8-byte head, and the offset fills an entry's second half: for i
    // = 1 it is read at table + 20. It counts from the start of the table, not of the file.
    const std::size_t chain = table + bytes.u32(table + 8 + i * 8 + 4);
    if (!bytes.holds(chain, kProgramChainFixedSize))
      return fail("program chain " + std::to_string(i + 1) + " lies outside the file");
    offsets.push_back(chain);
  }
  return offsets;
}

}  // namespace

Result<TitleSetIfo> readTitleSetIfo(std::string_view data) {
  const Bytes bytes(data);
  if (Status header = checkHeader(bytes); !header) return header.takeError();
  const std::size_t audioCount = bytes.u16(kAudioCount);
  const std::size_t subpictureCount = bytes.u16(kSubpictureCount);
  // Larger counts would run past the 8 entries into unrelated bytes.
  if (audioCount > 8) return fail("it declares " + std::to_string(audioCount) + " audio streams");
  if (subpictureCount > 32)
    return fail("it declares " + std::to_string(subpictureCount) + " subpicture streams");
  auto chains = programChainOffsets(bytes);
  if (!chains) return chains.takeError();

  TitleSetIfo ifo;
  ifo.video = readVideo(bytes);
  // The first chain's audio control says which substream carries each
  // declared stream; without it the declaration order is taken.
  const std::size_t first = chains->front();
  for (std::size_t i = 0; i < audioCount; ++i) {
    const std::uint16_t control = bytes.u16(first + kAudioControl + i * 2);
    std::optional<int> substream;
    // The top bit marks the word as in use, and bits 8 to 10 hold the substream. 0x8100 gives 1,
    // so an AC-3 stream gets id 129 even when it is declared first.
    if (control & 0x8000) substream = (control >> 8) & 7;
    ifo.audio.push_back(readAudio(bytes, i, substream));
  }
  for (std::size_t i = 0; i < subpictureCount; ++i) {
    const std::size_t at = kSubpictureAttributes + i * 6;
    ifo.subpictures.push_back({languageCode(bytes, at + 2, (bytes.u8(at) & 3) == 1)});
  }
  int number = 0;
  for (std::size_t chain : *chains) {
    auto time = readPlaybackTime(bytes, chain, ++number);
    // One invalid time fails the whole title set; no partial result is returned.
    if (!time) return time.takeError();
    ifo.programChains.push_back(*time);
  }
  return ifo;
}

}  // namespace velmora::vstrip
