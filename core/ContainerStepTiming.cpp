/*
 * Recognises an encode call by the ending of its output name, and takes "-delay" out of a
 * container call that copies both picture and sound.
 */
#include "core/ContainerStepTiming.h"

#include "core/JobFiles.h"
#include "core/MencoderRewrite.h"
#include "core/Text.h"

namespace velmora {

bool writesEncodedStreams(const MencoderCommand& command) {
  const auto output = command.optionValue("-o");
  return output && endsWith(*output, streamsOutputPath(""));
}

std::optional<std::string> copyStreamsInStep(MencoderCommand& command) {
  if (!copiesVideo(command) || !copiesAudio(command) || !command.hasOption("-delay"))
    return std::nullopt;
  // Read before the option is removed, because the returned notice quotes the value.
  const std::string delay = command.optionValue("-delay").value_or("");
  command.removeOption("-delay");
  return "-delay " + delay +
         " left out (the encode step wrote its streams in step; the delay made up for an "
         "encode whose sound came late)";
}

}  // namespace velmora
