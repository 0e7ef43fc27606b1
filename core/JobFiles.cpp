/*
 * Derives from one output name the names a job writes under, and from a task record the paths it
 * reads. jobFiles() chooses the names by dialect and container step, and written() flattens its
 * result into a list without repeats.
 */
#include "core/JobFiles.h"

#include "core/ScriptBuilder.h"
#include "core/SourceNames.h"

namespace velmora {

std::string partialOutputPath(std::string_view output) {
  return std::string(output) + ".velmora-part";
}

namespace {
constexpr std::string_view kStreamsEnding = ".velmora-streams";
}

std::string streamsOutputPath(std::string_view output) {
  return std::string(output) + std::string(kStreamsEnding);
}

bool isStreamsOutputPath(std::string_view path) { return path.ends_with(kStreamsEnding); }

std::string taskOutputPath(const TaskRecord& task) {
  return replaceNameEnding(task.destination, ".ogm", ".avi");
}

std::vector<std::string> JobFiles::written() const {
  std::vector<std::string> files{output};
  // Comparing with the last name pushed is enough because jobFiles() gives equal names only to
  // neighbouring fields or to the output. For a POSIX "a.avi" with the container step, finished
  // equals container, so three names result.
  for (const std::string* file : {&encoded, &container, &finished})
    if (!file->empty() && *file != output && *file != files.back()) files.push_back(*file);
  return files;
}

JobFiles jobFiles(std::string_view output, bool containerStep, const ScriptDialect& dialect) {
  JobFiles files;
  files.output = std::string(output);
  if (!dialect.isPosix()) {
    files.encoded = files.output;
    if (containerStep) files.container = containerCopyPath(output);
    files.finished = containerStep ? files.container : files.output;
    return files;
  }
  files.finished = partialOutputPath(output);
  if (containerStep) {
    files.encoded = streamsOutputPath(output);
    files.container = files.finished;
  } else {
    files.encoded = files.finished;
  }
  return files;
}

std::vector<std::string> taskInputPaths(const TaskRecord& task) {
  std::vector<std::string> paths;
  if (task.dvd) {
    // Parts count from 1: source "m" with nbVobs 2 gives "m_1.vob" and "m_2.vob", and nbVobs 0
    // gives no video path.
    for (int part = 1; part <= task.nbVobs; ++part)
      paths.push_back(task.source + "_" + std::to_string(part) + ".vob");
  } else {
    paths.push_back(task.source);
  }
  if (task.subtitle.kind == SubtitleKind::ExternalFile ||
      task.subtitle.kind == SubtitleKind::DvdTrack)
    paths.push_back(task.subtitle.path);
  return paths;
}

}  // namespace velmora
