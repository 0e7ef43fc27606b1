#pragma once

// A job's MEncoder line as the encoder wrapper runs it, for benchmarks that
// run MEncoder directly beside Velmora: the source identified as the wrapper
// identifies it, and the line's picture work made lighter as the wrapper
// makes it (core/PictureWork.h).

#include <filesystem>
#include <optional>
#include <string>

#include "bench/support/ShellBench.h"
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

// `line` (shell text, no blank inside an option's value) with the picture
// work the wrapper runs for `source`.
inline std::string withWrapperPictureWork(std::string line, const SourceDescription& source) {
  const auto replaceValue = [&line](const std::string& option, const auto& change) {
    const std::string value = after(line, " " + option + " ", " ");
    if (value.empty()) return;
    if (const std::optional<std::string> lighter = change(value))
      line = replaceAll(line, " " + option + " " + value, " " + option + " " + *lighter);
  };
  const bool deblock = wrapperDeblocks(source);
  replaceValue("-vf", [deblock](const std::string& v) { return deblockAfterScale(v, deblock); });
  if (line.find(" -ovc lavc ") != std::string::npos)
    replaceValue("-lavcopts", [](const std::string& v) { return oneEncoderThread(v); });
  return replaceAll(line, std::string(" -sws ") + kLanczosScaler + " ",
                    std::string(" -sws ") + kBicubicScaler + " ");
}

}  // namespace velmora::bench
