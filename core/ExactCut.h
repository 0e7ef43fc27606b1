#pragma once

// A cut that holds the part asked for, from the asked start to the frame.
//
// A decoder can only start on a keyframe, and MEncoder starts a cut on the
// first one at or after its "-ss" (the next one in a long-GOP source may be
// seconds later, or none: then it starts on the file's first); its EDL with
// "-hr-edl-seek", which decodes and drops, starts a frame to fifteen frames
// early by the decoder's delay and loses the sound, and its "-delay" loses
// the sound too. So the wrapper makes a cut in two runs, with the sound taken
// on its own, one that starts on a keyframe too: MEncoder's own seek there
// starts the sound at the keyframe's decoding time, before its picture for
// pictures stored out of their showing order (0.08 to 0.12 s late), and a
// run with sound stopped by its frame count at the file's end loses the
// pictures the decoder still holds (16 of 250 on 15 threads, 2 on one; the
// first run below, without sound, keeps them all, on any number of
// threads):
//
// 1. The picture: the call's own options, read from the keyframe at or
//    before the asked start (the "-ss" that lands on it; a transport or
//    program stream from its first picture, as their readers land near a
//    time with broken pictures before the keyframe, or a byte whose first
//    pictures may be broken, in unknown numbers), every frame kept, without
//    sound, for the frames up to the asked start and the frames of the cut
//    ("-frames"), with the encoder's clock from zero and a keyframe forced
//    at the asked start's frame.
// 2. The sound and the output: the picture copied from that keyframe on
//    ("-ss" a quarter frame into it in the first run's file, "-ovc copy"),
//    the sound read from the source by the player from the same keyframe on
//    into a WAV file ("-audiofile"; a seek to it lands there to one frame of
//    sound), encoded with the call's audio options. Both start together, at
//    the asked start. A copied sound (core/CopiedSoundCut.h) is not
//    decoded: the source's own frames from the nearest to the asked start
//    to its end, copied into a raw file by libavformat, and muxed in a
//    third run with the pictures this run copied without sound (the "-ss"
//    of this run seeks an "-audiofile" too: MEncoder's raw MPEG audio
//    reader lands there by the bit rate, its AC-3 reader far off), the
//    first frame's time against the asked frame's placed in the header.
//
// A first pass of a two-pass encode is the first run alone, so its log holds
// the frames the second pass encodes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/MencoderCommand.h"

namespace velmora {

struct CutPlan {
  double keyframeSeconds = 0;  // the keyframe, on the reader's clock (the sound's start)
  double askSeconds = 0;       // the "-ss" that lands on it (0: none)
  // The player's reader of the sound ("" as the call reads the file).
  std::string soundReader;
  // Read from the file's start, the first picture being the keyframe: the
  // readers of transport and program streams land near a time, not on a
  // keyframe, and give broken pictures before it, whose number is unknown.
  bool fromFileStart = false;
  // Then the sound read from the file's start is moved by this much (the
  // time it starts before the first picture).
  double soundLead = 0;
  // The file's start on its time stamps' clock: an end without a start
  // ("-endpos" alone) is a time stamp.
  double fileStart = 0;
  double fps = 0;
  int64_t dropFrames = 0;  // frames from the keyframe to the asked start
  int64_t keepFrames = 0;  // frames of the cut; 0: to the source's end
  // The asked start's frame on the file's time stamps' clock, which a
  // copied sound's frames are cut by.
  double pictureStamp = 0;
  // The sound is copied: its own frames, not decoded by the player.
  bool copiesSoundFrames = false;
  // The part of the cut's own length that is known ("-endpos"), seconds.
  double seconds() const { return fps > 0 ? static_cast<double>(keepFrames) / fps : 0; }
  double dropSeconds() const { return fps > 0 ? static_cast<double>(dropFrames) / fps : 0; }
};

// Frames from a keyframe `keyframeFromFirst` seconds after the first
// picture to the asked `start` (from the first picture too) at `fps`, and
// the frames of a cut of `length` seconds (nullopt: to the end).
CutPlan planCut(double keyframeFromFirst, double start, std::optional<double> length, double fps);

// Why the call is not made exact this way ("" when it may be): no cut, no
// video encoded, the sound copied in a format not cut at its own frames
// (`framedSound` false; a copy cannot come from decoded sound) or from a
// chosen track ("-aid"), a forced output rate, a third pass, or an
// "-endpos" given as a size.
std::string whyCutIsNotMadeExact(const MencoderCommand& command, bool framedSound = false);

// Whether the call is a first pass of a two-pass encode.
bool isFirstPass(const MencoderCommand& command);

// The first run: the picture from the keyframe on into `output`.
MencoderCommand pictureCommand(const MencoderCommand& call, const CutPlan& plan,
                               const std::string& output);

// The second run: the picture of `pictures` from the asked start's frame,
// the sound from `sound` (nothing for a call without sound), into the call's
// own output.
MencoderCommand cutCommand(const MencoderCommand& call, const CutPlan& plan,
                           const std::string& pictures, const std::string& sound);

// The third run of a cut whose sound is copied: the cut's pictures (the
// second run's, without sound) and the raw file of its sound's frames
// `sound`, both copied from their starts into the call's own output.
MencoderCommand copiedSoundMuxCommand(const MencoderCommand& call, const std::string& pictures,
                                      const std::string& sound);

// The player's arguments (without the program) that decode the call's sound
// from the keyframe on into the WAV file `wav`, read as the call reads it.
std::vector<std::string> soundDumpArguments(const MencoderCommand& call, const CutPlan& plan,
                                            const std::string& source, const std::string& wav);

// Makes `command` (an encode without A/V correction, its clock from zero)
// give its frame `frame` of `fps` a keyframe: the first frame of the part
// kept, after frames encoded from an earlier keyframe and then left out.
void forceKeyframeAt(MencoderCommand& command, int64_t frame, double fps);

// The call's options that make its sound (name, value, ...), as the cut's
// second run encodes the sound decoded by the player with them.
std::vector<std::string> cutSoundOptions(const MencoderCommand& call);

// The wrapper's notice of the cut.
std::string exactCutNotice(const CutPlan& plan, const std::string& askedStart);

}  // namespace velmora
