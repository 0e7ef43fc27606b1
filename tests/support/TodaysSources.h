#pragma once

// Sources as phones, DVDs and broadcasts make them today, generated on first
// use into the media cache (tests/support/MediaFixtures.h), 10 s each:
//
// - softPulldownFilm(): an NTSC DVD film: MPEG-2 352x240 stored at 23.976
//   progressive pictures a second whose flags repeat fields in the 3:2
//   pattern (the header says 29.97), MP2 stereo, in an MPEG program stream.
//   ffmpeg's encoder writes no repeat flags, so they are set in its stream
//   (setSoftPulldown) before it is muxed.
// - twoAudioTransportStream(): a broadcast: MPEG-2 352x288 at 25 with two
//   stereo AC-3 tracks, the file's first "eng" at 440 Hz on PID 0x120, the
//   second "fre" at 880 Hz on PID 0x110 (the player lists the lower PID
//   first); the sound starts 0.4 s before the first picture, as in a
//   recording begun between two keyframes.
// - portraitPhoneVideo(): H.264 + AAC MP4 stored 320x180 with a display
//   matrix turning it a quarter clockwise (-90 degrees, a phone held
//   upright): shown 180x320 with a white box in its top left corner.
// - variableRatePhoneVideo(): H.264 (no B-frames, as phones make it) + AAC
//   MP4 at 30 frames a second, 15 from 3 s to 7 s (the light fell).

#include <string>

namespace velmora::test::media {

std::string softPulldownFilm();
std::string twoAudioTransportStream();
std::string portraitPhoneVideo();
std::string variableRatePhoneVideo();

// The shown picture of portraitPhoneVideo(): the white box's place and size.
inline constexpr int kPortraitBox = 40;  // its side, from the top left corner

// Sets the 3:2 soft pulldown flags in an MPEG-2 video stream of progressive
// pictures at 23.976: the sequence header's rate becomes 29.97, the sequence
// is no longer progressive, and the pictures repeat their first field in
// turn (top first and repeated, bottom first, bottom first and repeated, top
// first). Returns the pictures flagged.
int setSoftPulldown(std::string& mpeg2VideoStream);

}  // namespace velmora::test::media
