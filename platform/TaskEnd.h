#pragma once

// The file work of a task whose output has passed its check, done by the
// step runner's check form in the task's own script (so it happens even
// when no front end follows the run any more):
//  - the checked file, which the job wrote under its unfinished name
//    (core/JobFiles.h), is renamed to the output in one step: the output
//    appears whole or not at all, and an existing file of that name is
//    replaced only by a checked one;
//  - the task leaves the pending queue (velmoraTaches.txt): a run whose
//    front end is gone then takes it up without the task that was done,
//    whose output would otherwise stand in the way of running it again.
//    The front end rewrites the queue when it starts the next task anyway.

#include <string>

#include "core/Result.h"

namespace velmora {

// Renames `partial` to `output` (same folder). Fails, naming the cause,
// when it cannot; `partial` is then left as it is.
Status putOutputInPlace(const std::string& partial, const std::string& output);

// Removes the first task line of `workDir`/velmoraTaches.txt when it is the
// task that writes `output`; the file goes when no line is left. Anything
// else (another first task, no file, an unreadable one) is left alone.
void dropEndedTask(const std::string& workDir, const std::string& output);

}  // namespace velmora
