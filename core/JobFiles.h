#pragma once

// The files one job writes on its way to its output, and the files it reads.
//
// The encoder never writes the output's own name. In the sh scripts that
// run here every encoding line writes an unfinished file beside the output
// (partialOutputPath); a job with the Archos container step first writes
// the encoded streams to another such file (streamsOutputPath), which the
// container step copies into the unfinished file. The task's output check
// measures the unfinished file and renames it to the output only when it
// passes. So a task that fails, is stopped or is killed leaves nothing under
// the name the user chose, an existing file of that name is replaced in one
// step by a checked one, and the name the user gave is the name of the file
// the job leaves, container step or not.
//
// Scripts in the batch dialect (never run here) write the output directly
// and leave the container step's copy as "<name>_.avi".
//
// Pure: names only; the files are made and renamed by the scripts and the
// step runner's check form (platform/StepRunner.h).

#include <string>
#include <string_view>
#include <vector>

#include "core/ScriptDialect.h"
#include "core/TaskRecord.h"

namespace velmora {

// The unfinished file of `output`: "<output>.velmora-part", in the output's
// folder (the rename that puts it in place never crosses file systems).
std::string partialOutputPath(std::string_view output);

// The encoded streams before the container step: "<output>.velmora-streams".
std::string streamsOutputPath(std::string_view output);
// Whether `path` names such encoded streams (the container step's source).
bool isStreamsOutputPath(std::string_view path);

// The output file of a task: its destination, except that an ".ogm" ending
// (any letter case) becomes ".avi": the encoder writes AVI.
std::string taskOutputPath(const TaskRecord& task);

struct JobFiles {
  std::string output;     // the task's output, as the user named it (`fich`)
  std::string encoded;    // what the encoding lines write ("-o")
  std::string container;  // what the container step writes; "" without it
  // The file the job's last step leaves, which the output check measures:
  // `output` itself, or a file that the check renames to `output`.
  std::string finished;

  bool renamedAfterCheck() const { return finished != output; }
  // Every file the job writes, the output first, each once.
  std::vector<std::string> written() const;
};

// The files of a job writing `output`, with or without the container step,
// in `dialect`'s scripts.
JobFiles jobFiles(std::string_view output, bool containerStep, const ScriptDialect& dialect);

// What a task reads: its source file, or its title set's parts (base +
// "_N.vob", as the task line names them), and its subtitle file.
std::vector<std::string> taskInputPaths(const TaskRecord& task);

}  // namespace velmora
