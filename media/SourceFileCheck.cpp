/*
 * Tests a source path from file type to content and stops at the first refusal, whose message the
 * caller gets.
 */
#include "media/SourceFileCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/LangTexts.h"
#include "platform/ZeroFilled.h"

namespace velmora {

Status checkSourceFile(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link is judged by its target and a dangling one counts as
  // missing.
  if (path.empty() || ::stat(path.c_str(), &info) != 0)
    return fail("The file \"" + path + "\" does not exist.");
  if (S_ISDIR(info.st_mode)) return fail("\"" + path + "\" is a folder, not a video file.");
  if (!S_ISREG(info.st_mode)) return fail("\"" + path + "\" is not a file.");
  if (::access(path.c_str(), R_OK) != 0) return fail("The file \"" + path + "\" cannot be read.");
  // Comes last because only a readable regular file should reach the content test.
  if (looksZeroFilled(path)) return fail("\"" + path + "\": " + Lang("Lang_ZeroFilledFile"));
  return Status::success();
}

}  // namespace velmora
