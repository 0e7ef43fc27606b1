// vstrip: lists a DVD title set from its information file.
//
//   vstrip -l -i<VTS_NN_0.IFO>     (or "-i" and the path as two arguments)
//
// Prints the "Video: ", "Audio: ", "Subtitle: " and "Duration: " lines on
// standard output and exits 0. A missing, damaged or foreign file prints one
// message on standard error and no listing line, and exits 1; wrong arguments
// exit 2.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "core/Result.h"
#include "core/Text.h"
#include "media/tools/vstrip/ListingLines.h"
#include "media/tools/vstrip/TitleSetIfo.h"

namespace {

namespace fs = std::filesystem;
using velmora::Result;

constexpr std::uintmax_t kLargestIfo = 16 * 1024 * 1024;

struct Arguments {
  bool list = false;
  std::string ifo;
};

bool parseArguments(int argc, char** argv, Arguments& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-l") {
      args.list = true;
    } else if (velmora::startsWith(arg, "-i")) {
      if (arg.size() > 2) {
        args.ifo = arg.substr(2);
      } else if (i + 1 < argc) {
        args.ifo = argv[++i];
      } else {
        return false;
      }
    } else {
      return false;
    }
  }
  return args.list && !args.ifo.empty();
}

// The application derives the IFO name from the VOB name with Windows habits
// ("VTS_01_0.ifo" for "VTS_01_0.IFO"), so a missing name is looked up again
// in its folder without regard to letter case.
fs::path resolveIgnoringCase(const fs::path& path) {
  std::error_code error;
  if (fs::exists(path, error)) return path;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (velmora::equalsIgnoreCase(entry.path().filename().string(), path.filename().string()))
      return entry.path();
  return path;
}

Result<std::string> readSmallFile(const fs::path& path) {
  std::error_code error;
  if (!fs::exists(path, error)) return velmora::fail("no such file");
  if (!fs::is_regular_file(path, error)) return velmora::fail("not a regular file");
  const auto size = fs::file_size(path, error);
  if (error) return velmora::fail("cannot read its size: " + error.message());
  if (size > kLargestIfo) return velmora::fail("far too large for a DVD information file");
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in && !in.eof()) return velmora::fail("cannot be read");
  return bytes.str();
}

int listTitleSet(int argc, char** argv) {
  Arguments args;
  if (!parseArguments(argc, argv, args)) {
    std::cerr << "usage: vstrip -l -i<title set information file (VTS_NN_0.IFO)>\n";
    return 2;
  }
  const fs::path path = resolveIgnoringCase(args.ifo);
  auto bytes = readSmallFile(path);
  auto ifo = bytes ? velmora::vstrip::readTitleSetIfo(*bytes)
                   : Result<velmora::vstrip::TitleSetIfo>(bytes.takeError());
  if (!ifo) {
    std::cerr << "vstrip: " << args.ifo << ": " << ifo.error() << "\n";
    return 1;
  }
  std::string listing;
  for (const auto& line : velmora::vstrip::listingLines(*ifo)) listing += line + "\n";
  std::fwrite(listing.data(), 1, listing.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing that goes wrong may end in an abort: the caller reads the
  // listing file, and a message is all it can use.
  try {
    return listTitleSet(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "vstrip: " << error.what() << "\n";
    return 1;
  }
}
