#pragma once

// The task line: the text record of one encoding job, as kept in the queue,
// the task-list files and the pending queue file.
//
//   source,destination,option group,scale size,switch group[,percentage]
//
// Normal form: source is one file path; option group of 15 "-"-separated
// values. DVD form: source is "nbVobs;audio stream;base path"; option group
// of 10 values. Switch group: 14 ";"-separated values. An absent value is a
// single space, never empty: the fields are read with Sar_ExtraitMot, which
// merges runs of separators, so an empty value would shift every later one.

#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "core/TaskRecord.h"

namespace velmora {

// Escapes of paths (source, destination, DVD base path): "," -> "_comma_",
// ";" -> "_ptvirg_", and, so that a line stays one line in the queue files,
// LF -> "_newline_" and CR -> "_return_". A path that itself contains one of
// these escape texts comes back with the character in its place.
std::string escapePath(std::string_view path);
std::string unescapePath(std::string_view text);

// Escapes of the subtitle options: "-" -> "_minus_" first (the option group is
// "-"-separated), then the path escapes. Undone in the reverse order.
std::string escapeSubtitles(std::string_view options);
std::string unescapeSubtitles(std::string_view text);

// The task line of `record` (five fields, six when it has a percentage).
// Empty values are written as a single space; separators inside values that
// are not escaped (the FourCC, say) are replaced by "_".
std::string writeTaskLine(const TaskRecord& record);

// Parses and checks a task line (five or six fields; one trailing CR/LF is
// ignored). Every value must have the form the system writes: whole numbers
// for the quality, size weight, volume, saturation, contrast, brightness, audio
// stream, DVD file count and percentage (at most 100); "Original"/"original
// frequency" or digits for the sample rate; digits for the audio bitrate;
// "Stereo"/"Mono"; crop " " or "W:H"; cut values " " or whole seconds; scale
// "WxH"; frame-rate box " " or digits with at most one point; booleans
// "-1"/"0" (any number, or True/False in any case); subtitle options in one of
// the forms of SubtitleKind, without a double quote inside their path.
// Anything else is an error naming the field and the value.
Result<TaskRecord> readTaskLine(std::string_view line);

// Parses the subtitle option text (unescaped) into its form; see SubtitleKind.
Result<SubtitleOption> parseSubtitleOptions(std::string_view text);

// True for a frame rate as the frame-rate box accepts it: digits with at most
// one point, at least one digit ("25", "23.976", ".5").
bool isFrameRateText(std::string_view text);

// The line with a relative source or destination made absolute against
// `folder` (an absolute folder): the path of a normal source, the base path
// of a DVD source field, the destination. Absolute paths and everything else
// stay byte for byte; a line that does not have the five or six fields of a
// task line comes back unchanged. A task list file names its files relative
// to its own folder, never to whatever the current folder of a run is.
std::string anchorTaskLinePaths(std::string_view line, std::string_view folder);

// "clip.mpg  ---->  clip_Archos.avi": file names of both paths.
std::string displayLine(std::string_view source, std::string_view destination);

// Size weight of a line (option group position 6), for the percentage field.
Result<long long> taskSizeWeight(std::string_view line);

// Gives every line of a queue its percentage field, replacing any earlier one:
// line i (not the last) gets (w1 + ... + wi) x 100 div W, the last "100", W
// being the sum of the size weights. When W is 0 (only lines read from files
// can carry a zero weight) every task counts the same: line i gets
// i x 100 div n. A line whose weight is not a whole number fails the whole
// queue, naming the line.
Result<std::vector<std::string>> applyPercentageFields(const std::vector<std::string>& queue);

}  // namespace velmora
