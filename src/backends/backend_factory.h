// SPDX-License-Identifier: MIT
// The one place the native program gets its backend from: the headless
// script player (with its script read and checked here), the SDL window, or
// in a build without a window the null backend.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"

namespace platform {

struct BackendChoice {
  bool headless = false;
  // Headless: the script file ("" for none), the start of the virtual clock
  // (none: the local time now) and the folder for screen files.
  std::string script;
  std::optional<DateTime> clock;
  std::string dumpDir = ".";
  // The window.
  int scale = 2;
  bool fullscreen = false;
  bool mute = false;
};

// The backend chosen; null when the script cannot be read or is refused,
// with the line to print in error (the program then ends with code 2).
std::unique_ptr<Backend> MakeBackend(const BackendChoice& choice, std::string& error);

// A message box of the window system, shown once no window of ours is left
// (sdl/message_box.h); false in a build without a window, or when none
// could be shown.
enum class BoxKind { Error, Warning };
bool ShowMessageBox(BoxKind kind, const std::string& title, const std::string& text);

}  // namespace platform
