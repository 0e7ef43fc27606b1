#pragma once

// The changes the encoder wrapper makes to an encode for what a source's
// container tells (core/StreamFacts.h), beside those of core/MencoderRewrite.h:
//
// - A picture stored turned (a phone held upright) is turned upright before
//   it is scaled ("rotate=1" for a quarter turn clockwise, "rotate=2" the
//   other way, "flip,mirror" for a half turn), as players show it; the
//   output size was fitted to the turned picture at identification, and a
//   turn the user chose for the device comes after, on the scaled picture.
// - A variable frame rate: MEncoder's libavformat reader times the frames by
//   the rate the header states, so a phone video whose rate fell in the dark
//   comes out short and ahead of its sound. An MP4/MOV/3GP whose frames are
//   stored in showing order is read by MEncoder's own reader of these files
//   ("-demuxer mov"), which times each frame by its stamp, at the constant
//   output rate of its most common frame duration ("-ofps"), frames repeated
//   or dropped to keep time, without the correction by the sound ("-mc 0"),
//   which only drifts after the picture. That reader cannot start a part
//   (its seeks lose the picture): a cut that starts later is left to
//   libavformat.
// - An NTSC film with soft pulldown (fields repeated by flags) is encoded at
//   its film rate ("-ofps 24000/1001 -mc 0"): each stored picture once, as
//   long as the flags show it; MEncoder otherwise writes 29.97 frames a
//   second with every fifth one empty and drifts from the sound. Inverse
//   telecine ("pullup,softskip") is left out there: the pictures are whole,
//   and it would only lose the last ones and delay the first.
// - A transport stream is read through libavformat, which keeps the first
//   group of pictures whichever track is chosen and takes the file's first
//   audio track by default. The track the user chose by its PID ("-aid
//   288", as the player lists it) is named by its place among the audio
//   tracks there ("-aid 0"). A recording begun between two keyframes has
//   sound from before its first picture, which MEncoder would play against
//   it (the sound 0.4 s late) and then correct by dropping frames: the
//   encode starts where the picture does ("-ss" moved on by the sound's
//   lead) and keeps every frame ("-mc 0 -noskip"). A lead no longer than
//   the codec's priming (core/SoundDelay.h), which muxers start that early,
//   is no earlier sound: moving the start past it lost the first group of
//   pictures.
// A rate the call forces ("-ofps") and a reader it names are kept. How a
// part is made to end at the file's end is core/PartEnd.h's.

#include <optional>
#include <string>
#include <vector>

#include "core/MencoderCommand.h"
#include "core/SourceDescription.h"

namespace velmora {

// The filters that turn the picture upright ("rotate=1"); "" for none.
std::string uprightFilters(int clockwiseRotation);

// Changes the call for the source before the other changes are decided
// (decideFixes): the turn, the frame timing. Marks a transport stream as one
// to read through libavformat (`source.needsLavfDemuxer`). Returns one short
// description per change.
std::vector<std::string> fitToSource(MencoderCommand& command, SourceDescription& source);

// After the reader is chosen (applyFixes): the transport stream's track
// and start, as above. Returns one short description per change.
std::vector<std::string> fitToReader(MencoderCommand& command, const SourceDescription& source);

}  // namespace velmora
