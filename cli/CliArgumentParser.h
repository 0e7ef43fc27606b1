#pragma once

// The command line of velmora-cli, read through one table of options: each
// option names the commands it applies to, the form of its value, its help
// line, and what it sets in the request. Every value is checked here for its
// form; a bad one is an error naming the option and the value, before
// anything runs.
//
//   velmora-cli identify [--device NAME] [--class N] FILE
//   velmora-cli encode [options] FILE...
//   velmora-cli run [--device NAME] [--log] LIST.vlm
//   velmora-cli repair [--device NAME] [--log] FILE.avi
//   velmora-cli devices | help | --help | --version
//
// Values follow the option ("--device PDA") or an equals sign
// ("--device=PDA"). Switches take an optional "=on" / "=off" (also yes/no,
// 1/0); alone they mean on. "--" ends the options. Relative file paths are
// made absolute against `currentDirectory`.

#include <string>
#include <vector>

#include "cli/CliRequest.h"
#include "core/Result.h"

namespace velmora::cli {

class CliArgumentParser {
 public:
  explicit CliArgumentParser(std::string currentDirectory);

  // `args` without the program name.
  Result<CliRequest> parse(const std::vector<std::string>& args) const;

  // The whole usage text, generated from the option table.
  static std::string usage();

 private:
  Status checkFiles(const CliRequest& request) const;
  std::string absolute(const std::string& path) const;

  std::string currentDirectory_;
};

}  // namespace velmora::cli
