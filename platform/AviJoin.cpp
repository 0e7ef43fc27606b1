/*
 * Joins AVI segments that hold a single video stream into one file, copying their frames without
 * encoding them again. readSegment loads and checks a segment and lists its frames in index order;
 * joinAviVideo appends them to the output and builds a new index alongside. The first segment's
 * header list serves the whole output and later ones are not compared with it, so the segments
 * must be encoded alike. Sizes and frame counts are patched in at the end, when the totals are
 * known.
 */
#include "platform/AviJoin.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

namespace velmora {
namespace {

uint32_t word(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void putWord(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

struct Frame {
  std::string_view id;    // "00dc", "00db"
  uint32_t flags = 0;     // AVIIF_KEYFRAME ...
  std::string_view data;  // the chunk's payload
};

// `headers` and the frames' views point into `bytes` and hold only while it lives unchanged; the
// views of a copied segment would still point into the original.
struct Segment {
  std::string bytes;
  std::string_view headers;  // the whole "LIST hdrl" chunk
  std::vector<Frame> frames;
};

bool isVideo(std::string_view id) {
  return id.size() == 4 && (id.substr(2) == "dc" || id.substr(2) == "db");
}

// The top-level chunks of the RIFF file: id (or list type), offset, size.
struct Chunk {
  std::string id;
  size_t at = 0;  // of the chunk's header
  uint32_t size = 0;
};

// Sizes are taken as written and may run past the end of the file, so the caller checks them
// before relying on a payload.
std::vector<Chunk> topChunks(std::string_view b) {
  std::vector<Chunk> chunks;
  for (size_t at = 12; at + 8 <= b.size();) {
    Chunk chunk{std::string(b.substr(at, 4)), at, word(b, at + 4)};
    if (chunk.id == "LIST" && at + 12 <= b.size())
      chunk.id = "LIST " + std::string(b.substr(at + 8, 4));
    chunks.push_back(chunk);
    at += 8 + chunk.size + (chunk.size & 1);
  }
  return chunks;
}

Result<Segment> readSegment(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  Segment segment;
  segment.bytes = text.str();
  const std::string_view b = segment.bytes;
  if (!in || b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "AVI ")
    return fail(path + " is not an AVI file");
  std::optional<Chunk> headers, movi, index;
  for (const Chunk& chunk : topChunks(b)) {
    if (chunk.id == "LIST hdrl") headers = chunk;
    if (chunk.id == "LIST movi") movi = chunk;
    if (chunk.id == "idx1") index = chunk;
  }
  if (!headers || !movi || !index || index->at + 8 + index->size > b.size())
    return fail(path + " has no header list, frames or index");
  segment.headers = b.substr(headers->at, 8 + headers->size);
  // The main header must count one stream in all, so a segment with sound is refused too and the
  // first "strh" is the video's.
  const size_t avih = segment.headers.find("avih");
  if (avih == std::string_view::npos || avih + 8 + 28 > segment.headers.size() ||
      word(segment.headers, avih + 8 + 24) != 1)  // dwStreams
    return fail(path + " holds more than one video stream");
  const size_t moviType = movi->at + 8;  // where "movi" is, which offsets count from
  // Index entries take 16 bytes: id, flags, offset, size. A shorter rest at the end is ignored.
  for (size_t at = index->at + 8; at + 16 <= index->at + 8 + index->size; at += 16) {
    const std::string_view id = b.substr(at, 4);
    if (!isVideo(id)) continue;
    const uint32_t offset = word(b, at + 8), size = word(b, at + 12);
    // Offsets count from "movi" (MEncoder) or from the file's start.
    size_t chunk = moviType + offset;
    // The "movi" base is tried first; when the id does not match there, the offset is taken from
    // the file's start, and the next check refuses the entry if that fails too.
    if (chunk + 8 > b.size() || b.substr(chunk, 4) != id) chunk = offset;
    if (chunk + 8 + size > b.size() || b.substr(chunk, 4) != id)
      return fail(path + ": an index entry points outside its frames");
    segment.frames.push_back({id, word(b, at + 4), b.substr(chunk + 8, size)});
  }
  return segment;
}

// The offset of the payload of the first `id` chunk inside `list`, or npos.
size_t payloadOf(std::string_view list, std::string_view id) {
  const size_t at = list.find(id);
  return at == std::string_view::npos ? at : at + 8;
}

}  // namespace

constexpr uint32_t kKeyframeFlag = 0x10;  // AVIIF_KEYFRAME

// `output` is emptied before any segment is read, so it must not be one of the parts.
Status joinAviVideo(const std::vector<JoinedSegment>& parts, const std::string& output) {
  if (parts.empty()) return fail("no segment to join");
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  std::string headers, index;
  size_t avih = 0, strh = 0;
  uint64_t moviStart = 0, written = 0;
  uint32_t frames = 0;
  auto write = [&](std::string_view bytes) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    written += bytes.size();
  };
  // One segment in memory at a time: the output of a long film is large.
  for (const JoinedSegment& part : parts) {
    const std::string& path = part.path;
    auto segment = readSegment(path);
    if (!segment) return segment.takeError();
    const auto lead = static_cast<size_t>(std::max<int64_t>(0, part.leadFrames));
    // The first `lead` frames are dropped. With a lead of 12, frame 12 comes first and must be a
    // keyframe, as any other would need the dropped frames to be decoded.
    if (lead > 0 &&
        (lead >= segment->frames.size() || !(segment->frames[lead].flags & kKeyframeFlag)))
      return fail(path + ": frame " + std::to_string(lead) + " after its lead is no keyframe");
    if (headers.empty()) {
      headers = std::string(segment->headers);
      avih = payloadOf(headers, "avih");
      strh = payloadOf(headers, "strh");
      if (avih == std::string::npos || strh == std::string::npos || strh + 36 > headers.size())
        return fail(path + " has no main or stream header");
      // The length is given because the literal holds zero bytes, which would otherwise end the
      // string. They keep the place of the size patched in below.
      write(std::string("RIFF\0\0\0\0AVI ", 12));
      write(headers);
      moviStart = written;
      write(std::string("LIST\0\0\0\0movi", 12));
    }
    std::string chunks;
    for (size_t f = lead; f < segment->frames.size(); ++f) {
      const Frame& frame = segment->frames[f];
      index += frame.id;
      putWord(index, frame.flags);
      // Counted from the word "movi" at moviStart + 8: the first frame gets 4. If it holds 101
      // bytes it takes 8 + 101 + 1 = 110, so the second gets 114.
      putWord(index, static_cast<uint32_t>(written + chunks.size() - (moviStart + 8)));
      putWord(index, static_cast<uint32_t>(frame.data.size()));
      chunks += frame.id;
      putWord(chunks, static_cast<uint32_t>(frame.data.size()));
      chunks += frame.data;
      if (frame.data.size() & 1) chunks.push_back('\0');
      ++frames;
    }
    write(chunks);
  }
  // Taken before the index is written, which lies outside the list. The 8 bytes of name and size
  // do not count, the word "movi" does.
  const uint64_t moviSize = written - moviStart - 8;
  std::string idx1 = "idx1";
  putWord(idx1, static_cast<uint32_t>(index.size()));
  write(idx1);
  write(index);
  // The sizes and counts, now that they are known.
  std::string word4;
  auto patch = [&](uint64_t at, uint32_t value) {
    word4.clear();
    putWord(word4, value);
    out.seekp(static_cast<std::streamoff>(at));
    out.write(word4.data(), 4);
  };
  patch(4, static_cast<uint32_t>(written - 8));
  // The header list follows the 12-byte RIFF header, so an offset within `headers` plus 12 is its
  // place in the file.
  patch(12 + avih + 16, frames);  // dwTotalFrames
  patch(12 + strh + 32, frames);  // dwLength
  patch(moviStart + 4, static_cast<uint32_t>(moviSize));
  out.close();
  // A stream's error state persists, so this one test after close() also catches a failed open or
  // an earlier failed write.
  if (!out) return fail("cannot write " + output);
  return Status::success();
}

}  // namespace velmora
