/*
 * Finds two tasks of a queue that would spoil each other's files. checkQueueCollisions first turns
 * each readable line into the keyed files it writes and reads, so pairs are compared on stored
 * keys, then lets collision word the refusal for the first pair that shares one.
 */
#include "core/QueueCollisions.h"

#include <optional>

#include "core/JobFiles.h"
#include "core/TaskLine.h"

namespace velmora {
namespace {

struct KeyedFile {
  std::string key;
  std::string path;  // as the task names it, for the message
};

struct TaskFileKeys {
  size_t number = 0;  // from 1
  std::vector<KeyedFile> written;
  std::vector<KeyedFile> read;
};

std::vector<KeyedFile> keyed(const std::vector<std::string>& paths, const FileKeyFunction& key) {
  std::vector<KeyedFile> files;
  for (const std::string& path : paths) files.push_back({key(path), path});
  return files;
}

// The result points into `a`, so the order of the arguments decides whose spelling of the path the
// message shows.
const KeyedFile* shared(const std::vector<KeyedFile>& a, const std::vector<KeyedFile>& b) {
  for (const KeyedFile& x : a)
    for (const KeyedFile& y : b)
      if (x.key == y.key) return &x;
  return nullptr;
}

std::string taskName(size_t number) { return "task " + std::to_string(number); }

std::optional<std::string> collision(const TaskFileKeys& first, const TaskFileKeys& second) {
  const std::string a = std::to_string(first.number), b = std::to_string(second.number);
  if (const KeyedFile* both = shared(second.written, first.written))
    return "Tasks " + a + " and " + b + " both write \"" + both->path +
           "\"; give one of them another output name";
  // The later task is tried as the writer first, so when each writes what the other reads, it is
  // the one told to change.
  for (const auto& [writer, reader] : {std::pair{&second, &first}, std::pair{&first, &second}})
    if (const KeyedFile* file = shared(writer->written, reader->read))
      return "Task " + std::to_string(writer->number) + " writes \"" + file->path + "\", which " +
             taskName(reader->number) + " reads; give " + taskName(writer->number) +
             " another output name";
  return std::nullopt;
}

}  // namespace

Status checkQueueCollisions(const std::vector<std::string>& taskLines, bool container,
                            const FileKeyFunction& key, size_t firstNew) {
  std::vector<TaskFileKeys> tasks;
  for (size_t i = 0; i < taskLines.size(); ++i) {
    Result<TaskRecord> task = readTaskLine(taskLines[i]);
    if (!task) continue;
    const JobFiles files = jobFiles(taskOutputPath(*task), container, ScriptDialect::posix());
    // The number comes from the line's index, as positions in `tasks` fall behind once an
    // unreadable line is skipped.
    tasks.push_back({i + 1, keyed(files.written(), key), keyed(taskInputPaths(*task), key)});
  }
  for (size_t j = 0; j < tasks.size(); ++j)
    for (size_t i = 0; i < j; ++i) {
      // Numbers are one above the index, and task i comes before task j, so an old j means an old
      // pair. With firstNew = 2, tasks 1 and 2 are not compared, but 3 meets both.
      if (tasks[j].number <= firstNew) continue;
      if (auto refusal = collision(tasks[i], tasks[j])) return fail(*refusal);
    }
  return Status::success();
}

}  // namespace velmora
