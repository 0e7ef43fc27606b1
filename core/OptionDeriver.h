#pragma once

// Encoder option derivation: from the first task line of the queue and the
// current settings, every piece of the job's encoder command lines (source,
// output, FourCC, and the option texts Params, Pass1, Pass2).
//
// Task lines are outside input (task-list files, the pending queue file), so
// nothing is built until every value that reaches a command line has the form
// the system itself writes (see readTaskLine) and the context values are safe:
// `encoding` made of letters, digits, ".", "_", "-"; `SubSize` "auto", empty
// or a number; the current `Framerate` (when used) a number. Every path
// (output, font, subtitle file, IFO file) is written through dialect.quote();
// the source and VOB parts are quoted by the script builder. `Device`,
// `Orientation` and the audio format tag are only compared, never written.

#include <string>
#include <string_view>

#include "core/EncoderOptions.h"
#include "core/JobSettings.h"
#include "core/Result.h"
#include "core/ScriptDialect.h"
#include "core/TaskRecord.h"

namespace velmora {

// Derives the options of `task`. Errors name the offending field; no partial
// options are returned. A job with both video copy and two-pass runs as a
// single pass (twoPass false): video copy has no pass options. A task without
// a percentage field is an error (the queue runner adds it before a run).
Result<EncoderOptions> deriveOptions(const TaskRecord& task, const EncodeContext& context,
                                     const ScriptDialect& dialect);

// The same, reading the task line first.
Result<EncoderOptions> deriveOptions(std::string_view taskLine, const EncodeContext& context,
                                     const ScriptDialect& dialect);

// The frame rate a job runs with, as the frame-rate box leaves it: the job's
// text when it has 8 characters or fewer, else `currentFramerate`; commas
// become points. " " (no frame rate written) gives `currentFramerate`.
std::string jobFramerate(const TaskRecord& task, std::string_view currentFramerate);

}  // namespace velmora
