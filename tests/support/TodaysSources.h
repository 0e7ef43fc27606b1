#pragma once

// Sources as phones, DVDs and broadcasts make them today, made from marked
// sources (tests/support/SyncMarks.h: a flash and a beep at the same
// instants, the source frame number in every picture) and cached like them:
//
// - softPulldownFilm(): an NTSC DVD film: MPEG-2 352x240 stored at 23.976
//   progressive pictures a second whose flags repeat fields in the 3:2
//   pattern (the header says 29.97), MP2 stereo, in an MPEG program stream,
//   10 s. ffmpeg's encoder writes no repeat flags, so they are set in its
//   stream (setSoftPulldown) before it is muxed again.
// - twoAudioTransportStream(): a broadcast recording: MPEG-2 352x288 at 25
//   with two stereo AC-3 tracks, the file's first "eng" (track 0 of the
//   marks) on PID 0x120, the second "fre" (track 1) on PID 0x110 (the player
//   lists the lower PID first). It begins between two keyframes: its sound
//   starts kBroadcastLead s before its first picture. 10.4 s.
// - portraitPhoneVideo(): H.264 + AAC MP4 stored 320x180 with a display
//   matrix turning it a quarter clockwise (-90 degrees, a phone held
//   upright): shown 180x320, upright. 10 s.
// - variableRatePhoneVideo(): H.264 (no B-frames, as phones make it) + AAC
//   MP4 at 30 frames a second with frames left out (the marks' variable
//   rate: its most common frame lasts 1/30 s). 10 s.

#include <string>

#include "tests/support/SyncMarks.h"

namespace velmora::test::media {

sync::Source softPulldownFilm();
sync::Source twoAudioTransportStream();
sync::Source portraitPhoneVideo();
sync::Source variableRatePhoneVideo();

// How much earlier than the picture the broadcast's sound starts (its first
// keyframe's time, 12 frames at 25).
inline constexpr double kBroadcastLead = 0.48;

// Sets the 3:2 soft pulldown flags in an MPEG-2 video stream of progressive
// pictures at 23.976: the sequence header's rate becomes 29.97, the sequence
// is no longer progressive, and the pictures, in showing order, repeat their
// first field in turn (top first and repeated, bottom first, bottom first
// and repeated, top first). Returns the pictures flagged.
int setSoftPulldown(std::string& mpeg2VideoStream);

}  // namespace velmora::test::media
