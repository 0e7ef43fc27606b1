/*
 * Replaces the file names stored in a task or in encoder options by paths that exist on disk,
 * through a lookup that ignores letter case. The two resolvers write what they find back into
 * their argument, while the two task source functions only read the task. A DVD source stands for
 * numbered parts, of which the task check looks up part 1 alone.
 */
#include "media/TaskSourceFiles.h"

#include "core/SourceNames.h"
#include "media/CaseBlindFiles.h"
#include "media/SourceFileCheck.h"

namespace velmora {

Status resolveSubtitleFiles(TaskRecord& task) {
  SubtitleOption& subtitle = task.subtitle;
  if (subtitle.kind != SubtitleKind::DvdTrack) return Status::success();
  const std::string found = findFileIgnoringCase(subtitle.path);
  if (found.empty())
    return fail("The DVD subtitle file \"" + subtitle.path + "\" cannot be found.");
  subtitle.path = found;
  return Status::success();
}

Status resolveSourceFiles(EncoderOptions& options) {
  if (!options.modeDVD) {
    const std::string found = findFileIgnoringCase(options.Fichier_depart);
    if (!found.empty()) options.Fichier_depart = found;
    return Status::success();
  }
  std::vector<std::string> parts;
  for (int number = 1; number <= options.nbVobs; ++number) {
    const std::string written = vobPartName(options.vobBase, number);
    std::string found = findFileIgnoringCase(written);
    if (found.empty())
      return fail("Part " + std::to_string(number) + " of the DVD title set, \"" + written +
                  "\", cannot be found.");
    parts.push_back(std::move(found));
  }
  // Reached when nbVobs is 0 or less and the loop never ran; front() on an empty vector would be
  // undefined.
  if (parts.empty()) return fail("The DVD title set \"" + options.vobBase + "\" has no parts.");
  // Set only after the last part is found, so a failure leaves the options as they were.
  options.Fichier_depart = parts.front();
  options.vobParts = std::move(parts);
  return Status::success();
}

namespace {

std::string writtenSource(const TaskRecord& task) {
  return task.dvd ? vobPartName(task.source, 1) : task.source;
}

}  // namespace

std::string findTaskSource(const TaskRecord& task) {
  return findFileIgnoringCase(writtenSource(task));
}

Status checkTaskSource(const TaskRecord& task) {
  const std::string found = findTaskSource(task);
  // A source that is not found is checked under its written name, which the error then shows.
  return checkSourceFile(found.empty() ? writtenSource(task) : found);
}

}  // namespace velmora
