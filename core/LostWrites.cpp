/*
 * Compares the size of the file with the bytes the encoder reported and words a shortfall as one
 * clause, testing the size limit before the free space.
 */
#include "core/LostWrites.h"

#include <charconv>

namespace velmora {

std::string megabytesText(unsigned long long bytes) {
  char buffer[32];
  const double megabytes = static_cast<double>(bytes) / 1048576.0;
  auto written =
      std::to_chars(buffer, buffer + sizeof buffer, megabytes, std::chars_format::fixed, 1);
  return std::string(buffer, written.ptr) + " MB";
}

std::optional<std::string> lostWritesProblem(const WrittenOutput& w) {
  // A streamBytes of 0 ends here too, and past this line the subtraction below cannot wrap.
  if (w.fileBytes >= w.streamBytes) return std::nullopt;
  const std::string held = "the output holds " + std::to_string(w.fileBytes) + " of the " +
                           std::to_string(w.streamBytes) + " bytes the encoder wrote";
  if (w.sizeLimit && w.fileBytes >= *w.sizeLimit)
    return "File too large: the output stopped at the file-size limit of " +
           std::to_string(*w.sizeLimit) + " bytes; " + held;
  std::string room;
  if (w.freeBefore) room = megabytesText(*w.freeBefore) + " before the encoder started";
  if (w.freeAfter) room += (room.empty() ? "" : ", ") + megabytesText(*w.freeAfter) + " after";
  if (!room.empty()) room = "; free space " + room;
  // With 5000000 bytes written and 1000000 in the file, 4000000 are missing, so 300000 free counts
  // as full. An unmeasured freeAfter gives the general wording.
  const bool full = w.freeAfter && *w.freeAfter < w.streamBytes - w.fileBytes;
  return (full ? "No space left on device: " : "a write to the output failed: ") + held + room;
}

}  // namespace velmora
