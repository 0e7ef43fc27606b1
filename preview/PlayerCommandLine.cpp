/*
 * Puts together the argument list that starts the player in slave mode. playerArguments() lays
 * down the fixed options, takes the audio part from playerParams() and ends with the media files.
 * A file name is one list element and needs no quotes, unlike a parameter in the text of a slave
 * command, for which EscapeParam() exists.
 */
#include "preview/PlayerCommandLine.h"

namespace velmora {

std::vector<std::string> playerParams(const PlayerSettings& settings,
                                      const std::string& audioOutputs) {
  // Whole division: slider position 360 gives 90, and positions 0 to 3 give 0. The filters form a
  // single word, such as "volume=25,volnorm" for position 100 with normalizing on.
  std::string filters = "volume=" + std::to_string(settings.volume / 4);
  if (settings.normalize) filters += ",volnorm";
  if (settings.live) filters += ",extrastereo=3.6";
  std::vector<std::string> params = {"-af", filters};
  if (settings.audioTrack != "0") params.insert(params.end(), {"-aid", settings.audioTrack});
  if (settings.noSound)
    params.push_back("-nosound");
  else
    params.insert(params.end(), {"-ao", audioOutputs});
  return params;
}

std::vector<std::string> playerArguments(const std::string& program, const PlayerOutputs& outputs,
                                         const PlayerSettings& settings,
                                         const std::vector<std::string>& media) {
  std::vector<std::string> argv = {program,  "-quiet",   "-vo", outputs.videoOutputs,
                                   "-slave", "-identify"};
  if (outputs.windowId)
    argv.insert(argv.end(), {"-wid", std::to_string(*outputs.windowId), "-colorkey", "0x101010"});
  argv.insert(argv.end(),
              {"-nokeepaspect", "-framedrop", "-osdlevel", "0", "-loop", "0", "-autosync", "100"});
  for (std::string& word : playerParams(settings, outputs.audioOutputs))
    argv.push_back(std::move(word));
  argv.insert(argv.end(), {"-vo", outputs.videoOutputs, "-zoom", "--"});
  argv.insert(argv.end(), media.begin(), media.end());
  return argv;
}

std::string EscapeParam(const std::string& param) {
  if (param.find(' ') == std::string::npos) return param;
  return "\"" + param + "\"";
}

}  // namespace velmora
