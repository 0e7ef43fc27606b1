#pragma once

// The player's own lines in its identify output. The player echoes outside
// text verbatim: the source's path, folder and name (ID_FILENAME, "Playing
// ...") and the file's tags (ID_CLIP_INFO_VALUEn, a title, an artist). A
// name or a tag holding a line break and "ID_AUDIO_ID=7" would otherwise
// read as lines of the player's: an audio stream that does not exist, or
// another demuxer for the encoder.

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The lines of `output`, each without its line end, with:
//  - every occurrence of `sourcePath`, its folder and its name that holds a
//    control character replaced by "<source>", "<folder>", "<name>" before
//    the text is cut into lines (an empty `sourcePath` replaces nothing);
//  - the lines that continue a tag's value dropped: everything after an
//    "ID_CLIP_INFO_VALUEn=" line up to the next "ID_CLIP_INFO_NAME" or
//    "ID_CLIP_INFO_N=" line, which the player always writes after the last
//    value.
std::vector<std::string> playerOwnLines(std::string_view output, std::string_view sourcePath);

}  // namespace velmora
