#pragma once

// The subtitle file the encoder is given ("-sub PATH"), handed over as the
// encoder reads it right:
// - its name: MEncoder reads "-sub" as a comma-separated list, so a path
//   holding a comma ("a,b.srt") names two files that do not exist, and the
//   encode ends well with no subtitle. Such a path is handed as a link with a
//   name of our own in the given folder (the working folder);
// - its lines: a SubRip or SubStation file goes in pieces of the grid
//   (core/SubtitlePieces.h), a copy under the same kind of name, so that a
//   line shown from the first picture (or a cut's start) is burnt in.
// Other files, and files over 16 MiB (no subtitle file is so large), are
// handed as they are, linked when their name needs it.

#include <string>

#include "core/MencoderCommand.h"
#include "core/Result.h"

namespace velmora {

struct HandedSubtitle {
  std::string madeFile;  // the copy or link made in the folder ("" when none)
  std::string note;      // for the wrapper's notice; "" when nothing changed
};

// Rewrites the "-sub" value of `command` to what was made in `folder`. Fails
// only when a path the encoder cannot take as written could not be handed
// over (the folder cannot be written): the encode would end without its
// subtitle and pass.
Result<HandedSubtitle> handSubtitleToEncoder(MencoderCommand& command, const std::string& folder);

// What handed-over subtitles a wrapper killed before its end (kill -9) left
// in `folder` is removed: the copies and links named after their maker's
// process ("velmoraSubtitle-<pid>", its extension, an unfinished write's
// ending) whose process is gone. A file whose process lives (the wrapper
// that uses it, or whatever got its id since) is left alone, and only the
// user's own files and links are removed, never what a link points to.
// Returns how many went.
int removeLeftSubtitles(const std::string& folder);

}  // namespace velmora
