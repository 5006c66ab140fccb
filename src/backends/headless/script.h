// SPDX-License-Identifier: MIT
// The headless input script: one event per line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptEvent {
  enum Kind { Key, Type, Move, Down, Up, Wait, Shot } kind;
  std::vector<unsigned char> codes;  // Key and Type: the codes entering the keyboard buffer
  int x = 0, y = 0;                  // Move
  int buttons = 0;                   // Down, Up: mask, 1 left 2 right 3 both
  long ms = 0;                       // Wait
  std::string name;                  // Shot
  int line = 0;                      // line of the script
};

// Parses a script; a click becomes move, down, up. False with
// "script:LINE: message" in error for a malformed line.
bool ParseScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error);

}  // namespace platform
