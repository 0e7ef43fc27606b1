#pragma once

// Adding a job to the queue ("Add to the list", and "Encode Now" on an
// emptied queue): the job settings of the main window are checked, aligned to
// the device and turned into one task line per source. Also the line of the
// ten-second preview encode. Pure: the caller measures the free space and
// applies the outcome to its lists and fields.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DeviceProfiles.h"
#include "core/JobSettings.h"

namespace velmora {

struct AddJobOutcome {
  bool added = false;
  // When not added: the message to show (the empty-field message, the
  // free-space message, or a conversion error naming the value).
  std::string message;
  std::vector<std::string> taskLines;     // to append to the queue, in order
  std::vector<std::string> displayLines;  // one per task line, for the task list
  // The settings after the call. The output size rounded to the macroblock
  // and the scale size raised to it stay even when the job is refused for
  // lack of space; a source without duration gets Vidsize 1000000 (1000 s).
  // When added, the source and destination boxes and lists are emptied.
  JobSettings settings;
};

// Adds the job for `device`, whose largest picture is `maximum` (its
// resolution class's), given the free space (MB) on the destination's file
// system. The output size is rounded to the device's macroblock without
// passing `maximum` (roundWithin). Refused, with nothing changed:
//  - the source or destination box is empty, a source of the list has no
//    destination, or the forced frame rate is on with an empty frame-rate box
//    (Lang_EmptyField);
//  - VidL or VidH, or a slider text, is not a whole number.
// Refused after the rounding: free space below the job's estimate x 1.1,
// the estimate being Taille_estimee (the first source's) plus, for each
// further source of a multiple selection, the same scaled to that source's
// length (or Taille_estimee again under a cut, or when its length is not
// known). The refusal shows the free space rounded down and the need
// rounded up, so the two figures never read alike.
// An empty frame-rate box with the forced frame rate off is written as a
// single space (an absent value): it is never used then.
// A normal-form job with an empty source list takes the source and
// destination boxes as its single source. With several sources, each but
// the first takes its own size, length, frame rate and FourCC from
// `sourceValues` when source selection gave them (the first takes the
// settings, with the user's resize, crop and cut).
AddJobOutcome addJob(const JobSettings& settings, std::string_view device, PictureSize maximum,
                     long long freeSpaceMb);

// The length of the (first) source in seconds: sourceSeconds when known,
// else the whole seconds of Vidsize; nullopt when neither is known.
std::optional<double> knownSourceSeconds(const JobSettings& settings);

// A cut (Coup1 and Coup2 both given) that starts at or after the end of the
// source would encode a few frames and pass for a job: the refusal's message
// (Lang_CutPastEnd with the start and the length), nullopt when the cut is
// inside the source or the length is not known. addJob refuses such a job
// (after its rounding, before the free-space check); a further source of a
// multiple selection is held to its own whole seconds.
std::optional<std::string> cutPastEndMessage(const JobSettings& settings);

// The preview encode's own normal-form line: same rounding, scale and crop
// as addJob, no free-space check; size weight "1000", cut from
// `sampleStartSeconds` for 10 s. One file: source box -> first destination of
// the list (the destination box when the list is empty). DVD: the first VOB
// file -> the destination box, FourCC "VOB". The source and destination
// boxes are left as they are.
AddJobOutcome previewJob(const JobSettings& settings, std::string_view device, PictureSize maximum,
                         long long sampleStartSeconds);

}  // namespace velmora
