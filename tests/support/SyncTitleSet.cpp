/*
 * Encodes one marked clip in DVD form and authors a title set from it, all inside a static's
 * initialiser that runs once.
 */
#include "tests/support/SyncTitleSet.h"

namespace velmora::test::sync::marked {

const TitleSet& dvdTitleSet() {
  static const TitleSet set = [] {
    const Source marks = makeSource(
        {.seconds = 3,
         .width = 352,
         .height = 288,
         .output = {"-target", "pal-dvd", "-s", "352x288", "-b:v", "1500k", "-b:a", "192k"},
         .extension = "mpg",
         .format = "dvd"});
    // The clip's marks stay beside the parts authored from that same clip.
    return TitleSet{marks, media::authoredTitleSet("marked-dvd", marks.path, 3)};
  }();
  return set;
}

}  // namespace velmora::test::sync::marked
