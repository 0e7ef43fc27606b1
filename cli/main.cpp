/*
 * Passes the command line, without the program name, to CliApp::run and returns what finishOutput
 * makes of its status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliApp.h"

int main(int argc, char** argv) {
  const int status =
      velmora::cli::CliApp::run(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
  return velmora::cli::CliApp::finishOutput(stdout, stderr, status);
}
