// AVI files measured by their headers and index, and mended in place (a
// copied AC-3 stream's header, a framed MPEG audio copy's).

#include "fuzz/ReadFileFuzz.h"

#include <cmath>

#include "fuzz/MemoryFile.h"
#include "platform/AviFile.h"

namespace velmora::fuzz {
namespace {

// Goes from the highest byte down, so the bytes 30 00 00 00 (hex) give 48. Nothing is
// bounds-checked: the caller makes sure that at + 3 lies inside.
uint32_t le32(std::string_view bytes, uint64_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// A chunk named `id` holding at least `least` bytes whose payload starts at
// `offset`; the mend writes there.
bool chunkAt(std::string_view file, uint64_t offset, std::string_view id, uint32_t least) {
  // The eight bytes before a payload are its id and size: for a payload at 20, the id is at 12 to
  // 15 and the size at 16 to 19. The bounds are tested first because offset - 8 would wrap for an
  // offset below 8, and le32() reads unchecked.
  return offset >= 8 && offset + least <= file.size() && file.substr(offset - 8, 4) == id &&
         le32(file, offset - 4) >= least;
}

std::string checkSummary(const AviSummary& avi, std::string_view file) {
  if (avi.streams.empty()) return "a summary without streams";
  if (!avi.hasIndex && !avi.chunks.empty()) return "chunks counted without an index";
  for (const auto& [stream, t] : avi.chunks) {
    if (stream < 0 || stream > 99) return "stream number " + std::to_string(stream);
    // Leading empty chunks and chunks with data are separate groups, so together they cannot
    // exceed the total: 5 chunks with 2 leading empty ones leave at most 3 with data.
    if (t.nonEmptyChunks > t.chunks || t.leadingEmptyChunks + t.nonEmptyChunks > t.chunks)
      return "more chunks with or before data than chunks";
    if (t.bytes < t.nonEmptyChunks) return "fewer bytes than chunks holding data";
    if (t.chunks > 0 && !t.firstChunkOffset) return "chunks without a first one";
    // A largest size above zero must go with at least one non-empty chunk, and the reverse.
    if (t.smallestChunk > t.largestChunk || (t.nonEmptyChunks > 0) != (t.largestChunk > 0))
      return "chunk sizes out of order";
  }
  for (size_t i = 0; i < avi.streams.size(); ++i) {
    const AviStream& s = avi.streams[i];
    if (s.type.size() != 4 || s.handler.size() != 4) return "a four-character code of another size";
    // For an audio stream the minimums, 48 and 16 bytes, equal the spans mendMayChange() allows,
    // so a permitted change stays inside the two payloads.
    if (!chunkAt(file, s.strhOffset, "strh", 48)) return "a stream header not where it is said";
    if (s.audio && !chunkAt(file, s.strfOffset, "strf", 16))
      return "stream " + std::to_string(i) + "'s audio format is not where it is said to be";
    if (s.video && !chunkAt(file, s.strfOffset, "strf", 20))
      return "stream " + std::to_string(i) + "'s video format is not where it is said to be";
    if (const auto seconds = avi.seconds(static_cast<int>(i)))
      if (!std::isfinite(*seconds) || *seconds < 0)
        return "a stream lasts " + std::to_string(*seconds);
  }
  return "";
}

// Bytes the mend may change: the audio stream's strh and strf payloads.
bool mendMayChange(const AviSummary& avi, uint64_t at) {
  // Only the stream that streamOf() returns counts; a change to another stream's headers is
  // reported.
  const auto audio = avi.streamOf("auds");
  if (!audio) return false;
  const AviStream& s = avi.streams[static_cast<size_t>(*audio)];
  return (at >= s.strhOffset && at < s.strhOffset + 48) ||
         (at >= s.strfOffset && at < s.strfOffset + 16);
}

using Mend = Result<std::optional<std::string>> (*)(const std::string& path);

std::string checkMend(MemoryFile& file, std::string_view before, const Result<AviSummary>& read,
                      Mend mend) {
  const Result<std::optional<std::string>> mended = mend(file.path());
  const std::string after = file.read();
  if (after.size() != before.size()) return "the mend changed the file's size";
  // A mend gives an error, an empty optional or a text. Only the text means that it wrote, so in
  // the other two cases the bytes must be untouched.
  if (!mended || !*mended) return after == before ? "" : "a mend that changed nothing wrote";
  // Has to come before the loop, which dereferences read.
  if (!read) return "a file that does not read was mended";
  for (size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i] && !mendMayChange(*read, i))
      return "the mend wrote at " + std::to_string(i) + ", outside the audio headers";
  const Result<AviSummary> again = readAviSummary(file.path());
  if (!again) return "the mended file does not read: " + again.error();
  if (again->streams.size() != read->streams.size()) return "the mend changed the streams";
  if (const std::string problem = checkSummary(*again, after); !problem.empty())
    return "mended: " + problem;
  // The second run must succeed and find nothing to do; an error here is reported too.
  const Result<std::optional<std::string>> twice = mend(file.path());
  if (!twice || *twice) return "a mended header is mended again";
  return "";
}

}  // namespace

std::string aviFile(std::string_view input) {
  MemoryFile file;
  // A failure to set up the memory file says nothing about the input, so it is not reported as a
  // broken property.
  if (!file.ok() || !file.write(0, input)) return "";
  const Result<AviSummary> read = readAviSummary(file.path());
  if (read)
    if (const std::string problem = checkSummary(*read, input); !problem.empty()) return problem;
  // Each mend from the file as it came: a copied AC-3 stream's, a framed
  // MPEG audio copy's.
  for (const Mend mend : {&mendCopiedAc3Header, &mendFramedMpegAudioHeader}) {
    // The previous mend may have changed bytes. Writing the input at 0 restores them all, because
    // checkMend() has already made sure that the size is the same; write() alone would not shorten
    // a longer file.
    if (!file.write(0, input)) return "";
    if (const std::string problem = checkMend(file, input, read, mend); !problem.empty())
      return problem;
  }
  return "";
}

}  // namespace velmora::fuzz
