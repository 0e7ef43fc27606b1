#pragma once

// The texts a stream choice leaves in the job: the subtitle options `sub`
// and the audio stream id `nb_audio`, as the task line carries them. The
// subtitle window, the main window's subtitle button, the offer of a
// subtitle file found beside the source and the command line all build them
// here, so each form has one spelling:
//
//   nothing chosen                    " "
//   DVD without subtitle tracks       ""
//   DVD subtitle track n              ' -ifo "IFO" -sid n'
//   embedded subtitle stream n        '-sid n '
//   subtitle file F                   ' -sub "F" '
//
// n is the position of the choice in its list, from 0, whatever id the item
// shows.

#include <string>
#include <string_view>

#include "core/Result.h"

namespace velmora {

inline constexpr const char* kNoSubtitles = " ";
inline constexpr const char* kDvdWithoutSubtitleTracks = "";

// The DVD form for the title set's information file `ifoPath`. Fails when the
// path cannot be carried between double quotes (it holds one, or a NUL).
Result<std::string> dvdSubtitleOption(std::string_view ifoPath, int position);

// The embedded-stream form.
std::string embeddedSubtitleOption(int position);

// The subtitle-file form. Fails, with a message for the user, when the name
// cannot be carried between double quotes: it holds a double quote (the
// encoder's option text would end there) or a NUL, or it is empty. Shell
// characters are no trouble: every word is quoted when the script is written.
Result<std::string> subtitleFileOption(std::string_view path);

// The audio stream id of a chooser item: every "Stream " removed (any case),
// the first blank-separated word kept, every ":" removed, blanks trimmed
// ("Stream 128: eng (AC3)" -> "128", "Stream 2" -> "2").
std::string audioStreamId(std::string_view item);

}  // namespace velmora
