#pragma once

// The lines of a job's script (temp.bat) from its derived encoder options.
//
// The script announces each step to the step runner (VidIzo) with the overall
// percentage at which the step ends, runs the encoder with its output
// appended to 1.txt and 2.txt, separates the jobs in the logs, and ends with
// the end-of-task call that carries the output path. A DVD title set is fed
// to the encoder through cat and a pipe. Archos devices get a last step that
// re-multiplexes the encoded file into a fresh AVI container, except in a
// preview. Which file each step writes is core/JobFiles.h: in sh scripts the
// steps write the job's unfinished file and the check puts it in place under
// the output's name; scripts in the batch dialect write the output itself
// and leave the container step's copy as "<name>_.avi".
//
// Every program name and value goes through the dialect: ScriptDialect::batch()
// gives the Windows batch script, ScriptDialect::posix() the sh script that
// runs here. The option texts are taken as derived (already
// spelled for the same dialect).

#include <string>
#include <string_view>
#include <vector>

#include "core/EncoderOptions.h"
#include "core/ScriptDialect.h"

namespace velmora {

struct ScriptRequest {
  const EncoderOptions& options;
  std::string_view device;  // `Device`
  bool preview = false;     // the ten-second preview encode
  const ScriptDialect& dialect;
  // The output check's arguments (core/OutputCheck.h). When given, the
  // script checks the job's final file right after the last encoding step
  // ("VidIzo check ..."), before the end-of-job lines; the verdict goes to
  // the logs and to the job state. The builder adds the file the last step
  // left when that is not yet the output ("partial=...").
  std::vector<std::string> check = {};
};

// Step percentages of a task whose percentage field is J (whole numbers):
// the first pass ends at J x 100 / 250, an encoding step followed by the
// container step at J x 100 / 108.
int firstPassPercent(int J);
int beforeContainerPercent(int J);

// Whether the job gets the container step: an Archos device outside a preview.
bool usesContainerStep(std::string_view device, bool preview);

// The batch dialect's container step copy of `path`: the file name's ".avi"
// ending (any letter case) becomes "_.avi" ("D:\Out\clip_Archos.avi" gives
// "D:\Out\clip_Archos_.avi"). Folder names are left as they are, so
// "a.avi.files/b.avi" stays in its folder.
std::string containerCopyPath(std::string_view path);

// What follows an encoder line in the sh dialect so that a failed run is
// noted for the task's check: " || ./VidIzo ended \"$?\"" (the shell's
// status of the line, the encoder's). The batch dialect's lines stay as
// they always were: "".
std::string encoderEndNote(const ScriptDialect& dialect);

// The output check's script line: the step runner's check form with `words`,
// its report appended to the logs.
std::string checkLine(const ScriptDialect& dialect, const std::vector<std::string>& words);

// Whether the job runs two passes. A video copy has no pass options, so a
// job that asks for two passes with a copied video runs a single pass.
bool runsTwoPasses(const EncoderOptions& options);

// The script lines, in order, without line ends.
std::vector<std::string> buildJobScript(const ScriptRequest& request);

// Arguments that start the step runner in its script form, one word each:
// {"-e", J, parent directory of the output}.
std::vector<std::string> stepRunnerArguments(const EncoderOptions& options);

// The same as one command-line text, the directory quoted by the dialect:
// "-e 100 \"D:\Out\"".
std::string stepRunnerArgumentText(const EncoderOptions& options, const ScriptDialect& dialect);

}  // namespace velmora
