#pragma once

// The files a task reads, under the names they have on disk. Task lines
// name a DVD title set's parts "<base>_N.vob" and the subtitle track's IFO
// file as the subtitle window wrote it, while dvdauthor and disc rips name
// them ".VOB" / ".IFO"; this file system tells the two apart, so a job
// built from the stored names would read nothing. These functions look each
// file up without regard to letter case (CaseBlindFiles.h) just before the
// job's script is written.

#include "core/EncoderOptions.h"
#include "core/Result.h"
#include "core/TaskRecord.h"

namespace velmora {

// A DVD subtitle track (" -ifo "F" -sid N"): replaces F by the IFO file's
// name on disk. Fails, naming the file, when it exists in no letter case.
// Other subtitle options are left alone.
Status resolveSubtitleFiles(TaskRecord& task);

// DVD options: fills vobParts with parts 1 .. nbVobs as found on disk and
// sets Fichier_depart to part 1. Fails, naming the first part that exists in
// no letter case. Single-file options: Fichier_depart takes the letter case
// of the file on disk when it differs; a missing source stays as written,
// for the encoder to report in the logs.
Status resolveSourceFiles(EncoderOptions& options);

// The source a task reads, checked as a run needs it before anything runs
// (media/SourceFileCheck.h): the file, or a title set's first part, found in
// any letter case. The error names the file as the task line writes it, so
// a typo or a list's folder gone is said, not met by the encoder.
Status checkTaskSource(const TaskRecord& task);

// The path on disk of the task's source (a title set's first part), found
// in any letter case; "" when there is none.
std::string findTaskSource(const TaskRecord& task);

}  // namespace velmora
