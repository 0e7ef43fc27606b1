#pragma once

// Clips and subtitle files for the burnt-in subtitle cases: black pictures,
// so that the subtitle's letters are the only bright pixels, and the
// measure of how much of them a decoded picture shows.

#include <string>

namespace velmora::test::media {

// MPEG-4 ASP with two B-frames between references in Matroska, black
// 320x240 at 25 fps with MP3 stereo, 6 s, a keyframe every second: its
// decoder holds a frame back before its first picture (as H.264 does).
std::string blackBFramesMkv();

// A SubRip file at `path` with one line "HELLO WORLD" from `start` to `end`
// ("00:00:00,000").
void writeOneLineSrt(const std::string& path, const std::string& start, const std::string& end);

// The bright pixels (subtitle letters) of the output's picture at `seconds`,
// 320x240.
int subtitlePixelsAt(const std::string& output, double seconds);

}  // namespace velmora::test::media
