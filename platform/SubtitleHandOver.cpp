/*
 * Points the encoder's subtitle option at a file made in the given folder when the original would
 * not be read as meant. A copy cut into pieces is tried first; when reading, cutting or writing it
 * fails, a path with a comma gets a symbolic link and any other path stays as it was. Copy and
 * link share one name built from the process id, so a process has at most one of them per folder
 * and extension.
 */
#include "platform/SubtitleHandOver.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/SubtitlePieces.h"
#include "core/Text.h"
#include "platform/AtomicFile.h"
#include "platform/LeftFiles.h"

namespace velmora {
namespace {

constexpr std::uintmax_t kLargestSubtitleFile = 16 * 1024 * 1024;

// The original's extension when it is a plain one, so that a reader that
// goes by it still can; else none.
std::string safeExtension(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  // The size counts the dot, so one to eight characters may follow it: ".srt" passes, a lone "."
  // does not. Letters and digits only also means that a comma in the extension never reaches the
  // made name.
  if (extension.size() < 2 || extension.size() > 9) return "";
  for (size_t i = 1; i < extension.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(extension[i]))) return "";
  return extension;
}

// The clean-up finds left files by this same prefix, so making and removing must go on sharing it.
constexpr std::string_view kMadePrefix = "velmoraSubtitle-";

std::string madeName(const std::string& folder, const std::string& original) {
  return folder + (endsWith(folder, "/") ? "" : "/") + std::string(kMadePrefix) +
         std::to_string(::getpid()) + safeExtension(original);
}

std::optional<std::string> readSmallFile(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > kLargestSubtitleFile) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A link's relative target is looked up from the link's own folder, not the current one, so the
// target is made absolute first. A path that cannot be resolved comes back as given.
std::string absolute(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

int removeLeftSubtitles(const std::string& folder) { return removeLeftFiles(folder, kMadePrefix); }

Result<HandedSubtitle> handSubtitleToEncoder(MencoderCommand& command, const std::string& folder) {
  const auto given = command.optionValue("-sub");
  if (!given || given->empty()) return HandedSubtitle{};
  const std::string path = *given;
  const bool listLike = path.find(',') != std::string::npos;
  const std::string made = madeName(folder, path);
  if (const auto text = readSmallFile(path)) {
    if (auto pieces = subtitleInPieces(*text)) {
      // A copy that cannot be written is not an error yet: control falls through to the comma test
      // below.
      if (writeFileAtomically(made, pieces->text, 0600, false).ok()) {
        command.setOptionValue("-sub", made);
        const std::string lines =
            std::to_string(pieces->lines) + (pieces->lines == 1 ? " line" : " lines");
        return HandedSubtitle{made, "subtitles handed as " + made + " (" + lines + " cut into " +
                                        std::to_string(pieces->pieces) + " pieces of " +
                                        std::to_string(kSubtitlePieceMs) +
                                        " ms: a line shown from the first picture is drawn too)"};
      }
    }
  }
  if (!listLike) return HandedSubtitle{};
  ::unlink(made.c_str());
  // symlink refuses a name that exists, hence the unlink just before it.
  if (::symlink(absolute(path).c_str(), made.c_str()) != 0)
    return fail("the subtitle file " + path +
                " cannot be handed to the encoder, which reads the comma in its name as a list: "
                "cannot make " +
                made + ": " + std::strerror(errno));
  command.setOptionValue("-sub", made);
  return HandedSubtitle{made,
                        "the subtitle file's name holds a comma, which the encoder reads as "
                        "a list: handed as " +
                            made};
}

}  // namespace velmora
