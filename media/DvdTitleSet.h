#pragma once

// A DVD title set on disk: the VOB parts VTS_NN_1.VOB, VTS_NN_2.VOB ... with
// their IFO file VTS_NN_0.IFO, and optionally an information file
// vts_NN_INFO.txt written by other tools (line 5 "Name: <title>", line 7
// "Frames: <count>"). Names are matched without regard to letter case.
//
// The encoder reads the parts as one stream in number order, so the parts
// must be numbered without gaps; closeUpTitleSetParts() renumbers them on
// disk when a part is missing.

#include <string>
#include <vector>

#include "core/Result.h"

namespace velmora {

struct TitleSetParts {
  // The parts' common path, without "_<number>.vob" (e.g. /dvd/VIDEO_TS/VTS_01),
  // in the letter case of the files on disk when part 1 is there.
  std::string fich_vob;
  int nbVobs = 1;  // parts found, part 1 included
  // The renumbering moves that failed, one message each. The count stops
  // before the first of them: later parts would not follow on.
  std::vector<std::string> problems;
};

// True when `source` is part 1 of a title set: its lower-case path holds
// "_1.vob" and "vts_", and its IFO file exists (any letter case).
bool isTitleSetSource(const std::string& source);

// The IFO file of the title set of part 1 `source` (every "_1.vob" of the
// name becoming "_0.ifo") as it is named on disk: VTS_01_0.IFO for
// VTS_01_1.VOB. The name as spelled when no such file exists.
std::string titleSetIfoFile(const std::string& source);

// For a source recognised as part 1 of a title set: chooses the prefix and
// counts and closes up the parts.
//
// Prefix: the source without "_1.vob"; but when the folder holds
// information files (vts_00_INFO.txt .. vts_36_INFO.txt), the title set of
// the highest-numbered one, whichever VOB was chosen.
//
// Parts: consecutive parts from 2 on are counted without limit. At the first
// missing number, the parts numbered up to 20 that exist above it are moved
// down in ascending order to close the gap (each keeps the letter case of
// its extension); parts above 20 are left alone. A move never replaces an
// existing file.
TitleSetParts closeUpTitleSetParts(const std::string& source);

// What the information file tells.
struct TitleSetInfo {
  std::string name;      // line 5 without "Name: "
  long long frames = 0;  // line 7 without "Frames: "
};

// Reads the information file (lines ended by LF or CR LF). Fails when it
// cannot be read, has fewer than 7 lines, or line 7 is not a whole number of
// frames.
Result<TitleSetInfo> readTitleSetInfo(const std::string& path);
Result<TitleSetInfo> parseTitleSetInfo(const std::string& text, const std::string& path);

}  // namespace velmora
