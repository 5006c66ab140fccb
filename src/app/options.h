// The command line: options first (each beginning with --), then the card
// image file and the score-table file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace quintgr {

struct Options {
  bool help = false, version = false;
  bool noMouse = false, mute = false, fullscreen = false, headless = false;
  int scale = 2;
  std::string script, dump = ".", log;
  std::optional<platform::DateTime> clock;
  std::vector<std::string> positional;
};

// False with a one-line message in error for an unknown option or bad value.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
std::string UsageText();

}  // namespace quintgr
