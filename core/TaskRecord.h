#pragma once

// One encoding job as read back from its task line: every value typed and
// checked against the form the system itself writes. Paths are unescaped.

#include <optional>
#include <string>

#include "core/JobSettings.h"

namespace velmora {

// The subtitle options of a job, in the forms the subtitle window produces.
enum class SubtitleKind {
  None,            // " " (or "" for a DVD without subtitle tracks)
  ExternalFile,    // ' -sub "F" '
  EmbeddedStream,  // '-sid N '
  DvdTrack,        // ' -ifo "F" -sid N'
};

struct SubtitleOption {
  SubtitleKind kind = SubtitleKind::None;
  std::string path;    // ExternalFile: subtitle file; DvdTrack: IFO file
  std::string stream;  // EmbeddedStream, DvdTrack: stream number (digits)

  bool operator==(const SubtitleOption&) const = default;
};

struct TaskRecord {
  bool dvd = false;  // DVD form: the source is a title set of VOB parts
  // Normal form: the source file. DVD form: the VOB base path (the parts are
  // source + "_1.vob", "_2.vob", ...).
  std::string source;
  int nbVobs = 0;  // DVD form only
  std::string destination;

  // Option group.
  int quality = 0;                      // video quality index
  std::string sampleRate = "Original";  // "Original", "original frequency" or Hz
  std::string audioBitrate = "128";     // kbit/s, digits
  std::string subtitles = " ";          // subtitle option text, unescaped
  SubtitleOption subtitle;              // the same, parsed (filled by the reader)
  std::string channels = "Stereo";      // "Stereo" or "Mono"
  long long sizeWeight = 1000;          // duration in seconds, weight in the queue
  std::string framerate = "25.000";     // normal form only; not read back
  std::string fourCC = "none";          // normal form only; not read back
  // Audio stream: option group (normal form) or source field (DVD form);
  // "0" is the default stream.
  std::string audioStream = "0";
  int volume = 0;               // volume slider
  int saturation = 36;          // saturation slider
  std::string crop = " ";       // " " or "W:H"
  std::string cutStart = " ";   // normal form: whole seconds or " "
  std::string cutLength = " ";  // normal form: whole seconds or " "
  std::string contrast = "0";   // contrast slider, digits as written

  // Scale size, "WxH".
  int scaleWidth = 0;
  int scaleHeight = 0;

  // Switch group.
  int brightness = 0;
  JobSwitches switches;
  std::string framerateBox = "25.000";  // the frame-rate box text, or " "

  std::optional<int> percentage;  // present once a run has started
};

}  // namespace velmora
