// A task list read through a link from another folder, and through its
// real path.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/TaskLine.h"
#include "fuzz/ReadFileFuzz.h"
#include "lists/TaskListFile.h"

namespace velmora::fuzz {
namespace {

namespace fs = std::filesystem;

// "<tmp>/velmora-fuzz-lists-N/": the list in "real, lists/" (a comma, as
// task lines must quote), a link to it in "opened/"; a source in each
// folder, and one named in both letter cases nowhere. Made once per
// process, removed at its exit.
struct ListFolders {
  fs::path base;
  // Compared as plain text with what the folder lookup returns, so it is spelled with no slash at
  // its end.
  std::string real;
  std::string opened;
  std::string list;
  std::string link;
};

// Everything but the list itself is built on the first call and kept for the process; each input
// then only rewrites the list file, so the sources and the link are the same for every input.
const ListFolders& listFolders() {
  static const ListFolders folders = [] {
    ListFolders f;
    // mkdtemp writes the name it picks over the X's in place, which is why the pattern is a
    // modifiable string and becomes the base afterwards.
    std::string pattern = (fs::temp_directory_path() / "velmora-fuzz-lists-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    f.base = pattern;
    f.real = (f.base / "real, lists").string();
    f.opened = (f.base / "opened").string();
    fs::create_directories(f.real);
    fs::create_directories(f.opened);
    for (const auto& source : {f.real + "/clip.avi", f.real + "/VTS_01_1.VOB",
                               f.opened + "/only-here.mpg", f.opened + "/clip.avi"})
      std::ofstream(source) << "source";
    f.list = f.real + "/list.vlm";
    f.link = f.opened + "/list.vlm";
    // The target is relative to the link's own folder, so it leads from "opened" to its sibling.
    // The link dangles until the first input is written.
    fs::create_symlink("../real, lists/list.vlm", f.link);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(listFolders().base, ignored);
    });
    return f;
  }();
  return folders;
}

// "line N: ..." numbers, rising, each within the list.
std::string checkNotes(const AnchoredLines& read, size_t count) {
  size_t previous = 0;
  for (const std::string& note : read.notes) {
    const size_t colon = note.find(':');
    if (note.rfind("line ", 0) != 0 || colon == std::string::npos) return "note \"" + note + "\"";
    const size_t line = std::stoul(note.substr(5, colon - 5));
    if (line <= previous || line > count) return "note for line " + std::to_string(line);
    previous = line;
  }
  return "";
}

}  // namespace

std::string taskListFolders(std::string_view input) {
  const ListFolders& f = listFolders();
  {
    // The block closes the stream, so the bytes are in the file before the reads below open it.
    std::ofstream out(f.list, std::ios::binary | std::ios::trunc);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
    if (!out) return "";
  }
  // Qualified because the fuzz body of the same name hides the function under test.
  const TaskListFolders throughLink = velmora::taskListFolders(f.link);
  if (throughLink.real != f.real || throughLink.opened != f.opened)
    return "the list's folders are " + throughLink.real + " and " + throughLink.opened;
  const Result<AnchoredLines> linked = readTaskList(f.link);
  const Result<AnchoredLines> direct = readTaskList(f.list);
  if (!linked || !direct) return "a list that is there does not read";
  std::string_view body = input;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  const std::vector<std::string> lines = splitTaskListText(body);
  if (linked->lines.size() != lines.size() || direct->lines.size() != lines.size())
    return "lines lost or added";
  if (!direct->notes.empty()) return "notes on a list read from its own folder";
  if (std::string problem = checkNotes(*linked, lines.size()); !problem.empty()) return problem;
  size_t fromOpened = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string inReal = anchorTaskLinePaths(lines[i], f.real);
    if (direct->lines[i] != inReal) return "line " + std::to_string(i + 1) + " not from its folder";
    // A line that anchors alike in both folders, such as one without relative paths, counts as the
    // real folder's and needs no note.
    if (linked->lines[i] == inReal) continue;
    if (linked->lines[i] != anchorTaskLinePaths(lines[i], f.opened))
      return "line " + std::to_string(i + 1) + " anchored to neither folder";
    ++fromOpened;
  }
  // Only a lower bound: notes may outnumber the lines taken from the other folder.
  if (fromOpened > linked->notes.size()) return "a line read from the other folder without a note";
  for (size_t i = 0; i < lines.size(); ++i) {
    // Fuzzed text is mostly no task line; only one that reads before anchoring must still read
    // after it.
    if (!readTaskLine(lines[i])) continue;
    const Result<TaskRecord> anchored = readTaskLine(linked->lines[i]);
    if (!anchored) return "line " + std::to_string(i + 1) + " reads no more once anchored";
    if (!anchored->source.empty() && anchored->source.front() != '/')
      return "line " + std::to_string(i + 1) + " keeps a relative source";
  }
  return "";
}

}  // namespace velmora::fuzz
