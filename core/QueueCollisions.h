#pragma once

// Tasks of one queue that would destroy each other's files. Two tasks that
// write the same file leave only the later one's output (and the run would
// still report both encoded); a task that writes a file another task reads
// destroys that task's source, or hands it the first task's result to
// encode. Such a queue is refused before anything runs, naming both tasks.
//
// Files are compared by a key the caller gives (platform/FileIdentity.h:
// device and inode for a file that exists, so a hard link or another
// spelling of the path is the same file; the normalised path otherwise).
// The files a task writes are its output and its unfinished files
// (core/JobFiles.h); the files it reads are its source (a title set's
// parts) and its subtitle file. A task writing its own source is refused by
// the queue runner's own check of each task, with its own message.
//
// Pure.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/Result.h"

namespace velmora {

using FileKeyFunction = std::function<std::string(const std::string& path)>;

// Refuses the first collision between two of `taskLines` (numbered from 1
// in the messages), checking only pairs of which at least one task is at
// index `firstNew` or later (the tasks being added to a list already
// checked). `container`: the jobs get the Archos container step. Lines that
// cannot be read are left to the caller's own check.
//
// Messages: 'Tasks 1 and 2 both write "<path>"; give one of them another
// output name' and 'Task 2 writes "<path>", which task 1 reads; give task 2
// another output name'.
Status checkQueueCollisions(const std::vector<std::string>& taskLines, bool container,
                            const FileKeyFunction& key, size_t firstNew = 0);

}  // namespace velmora
