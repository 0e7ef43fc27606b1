#pragma once

// What a source's container says about its streams beyond what the player's
// identify mode prints: how its picture is turned to be shown, how its frames
// are timed (a variable rate, a film shown with repeated fields), and its
// audio tracks in the file's own order. platform/StreamProbe reads them with
// libavformat; everything here is pure.

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct AudioTrack {
  std::string id;  // the container's own id (the PID of a transport stream), as the player names it
  int channels = 0;  // 0 when unknown
  // How much earlier than the picture the track starts, in seconds (a
  // recording begun between two keyframes); negative when it starts later.
  double lead = 0;
  bool operator==(const AudioTrack&) const = default;
};

struct StreamFacts {
  bool probed = false;  // the container could be read
  // libavformat's name of the container ("mov,mp4,m4a,3gp,3g2,mj2",
  // "mpegts", "matroska,webm"); "" when unknown.
  std::string container;
  double seconds = 0;  // the container's length; 0 when unknown
  // The quarter turn the picture needs to be shown upright, clockwise in
  // degrees: 0, 90, 180 or 270 (a phone held upright records 90).
  int rotation = 0;
  // The frames do not follow one rate (a phone lowering its rate in the
  // dark): the encode must repeat or drop frames to keep time.
  bool variableRate = false;
  // Every picture comes before the ones it predicts from (no B-frames), so
  // the order the file stores them in is the order they are shown in.
  bool storedInShowingOrder = true;
  // An MPEG-2 film stored at 23.976 pictures a second whose fields are
  // repeated to be shown at 29.97 (soft 3:2 pulldown).
  bool softPulldown = false;
  // The rate the pictures are shown at (a variable rate: its most common
  // one), as MEncoder's "-ofps" takes it ("24000/1001", "30"); "" unknown.
  std::string shownRate;
  std::vector<AudioTrack> audioTracks;  // in the file's order

  bool operator==(const StreamFacts&) const = default;
  bool turnsQuarter() const { return rotation == 90 || rotation == 270; }
  // An MP4, MOV or 3GP file: MEncoder's own reader of these times each
  // frame by its stamps.
  bool quickTimeFamily() const { return container.rfind("mov,", 0) == 0; }
};

// How the frames of a video stream are timed, from their presentation times
// (seconds, in any order; a few hundred frames are enough). A rate is
// variable when more than 5 % of the frame durations differ from the most
// common one by more than a tenth. MPEG-2 (`mpeg2`) whose frames last
// alternately 3 and 2 fields, 1/23.976 s on average, is a film with soft
// pulldown (a film really stored at 23.976 has frames of one duration).
struct FrameTiming {
  bool variableRate = false;
  bool softPulldown = false;
  std::string shownRate;  // as StreamFacts::shownRate; "" for a steady rate
};
FrameTiming analyseFrameTiming(std::vector<double> presentationSeconds, bool mpeg2);

// A frame rate as MEncoder's "-ofps" reads it: the common broadcast and film
// rates as fractions ("30000/1001"), others with three decimals. Rates above
// 30 are halved until they are not: the devices play up to 30 frames a
// second.
std::string playableRate(double framesPerSecond);

// The clockwise quarter turn (0, 90, 180, 270) for a picture whose display
// matrix turns it by `counterClockwiseDegrees` (as libavutil states it; a
// phone held upright gives -90).
int clockwiseTurn(double counterClockwiseDegrees);

// The facts as "VELMORA_..." lines (a source description's cache) and back;
// lines it does not know are ignored.
std::string formatStreamFacts(const StreamFacts& facts);
void readStreamFactsLine(std::string_view name, std::string_view value, StreamFacts& facts);

}  // namespace velmora
