#pragma once

// A job's MEncoder line as the encoder wrapper runs it, for benchmarks that
// run MEncoder directly beside Velmora: the source identified as the wrapper
// identifies it, and the line changed as the wrapper changes it (its reader,
// decoder threads and lighter picture work among them).

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/ShellBench.h"
#include "core/MencoderCommand.h"
#include "core/MencoderRewrite.h"
#include "core/PictureWork.h"
#include "core/SourceDescription.h"
#include "platform/SourceIdentifier.h"

namespace velmora::bench {

inline SourceDescription describedAsTheWrapperDoes(const std::string& path,
                                                   const std::string& cacheDir) {
  SourceDescription d = SourceIdentifier("/usr/bin/mplayer", cacheDir).identify(path);
  std::error_code error;
  const auto bytes = std::filesystem::file_size(path, error);
  d.fileBytes = error ? 0 : bytes;
  return d;
}

inline bool wrapperDeblocks(const SourceDescription& source) {
  return deblockingHelps(source.videoCodec, videoBitsPerPixel(source, source.fileBytes));
}

// `line` ("/usr/bin/mencoder ARGS" as mencoderLinesOf gives it: no blank
// inside an argument, paths in single quotes) as the wrapper runs it for
// `source`: the same decisions and changes (core/MencoderRewrite.h), those
// that need the file itself (cuts, audio dumps) aside.
inline std::string asTheWrapperRunsIt(const std::string& line, const SourceDescription& source) {
  const std::string program = "/usr/bin/mencoder";
  std::vector<std::string> args;
  for (std::string word : split(line.substr(program.size()), ' ')) {
    if (word.size() >= 2 && word.front() == '\'' && word.back() == '\'')
      word = word.substr(1, word.size() - 2);
    if (!word.empty()) args.push_back(word);
  }
  MencoderCommand command(args);
  translateDivx4(command);
  const int cores = static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
  applyFixes(decideFixes(command, source, cores), source, command);
  // Quoted only where the shell needs it, so that the option values read
  // as they do in the line as written.
  const auto plain = [](const std::string& arg) {
    return !arg.empty() && std::all_of(arg.begin(), arg.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_./:=,+", c);
    });
  };
  std::string out = program;
  for (const std::string& arg : command.args()) out += " " + (plain(arg) ? arg : quote(arg));
  return out;
}

}  // namespace velmora::bench
