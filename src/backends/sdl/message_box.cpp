// SPDX-License-Identifier: MIT
// The window system's message box, through SDL (which may show it before
// SDL_Init and after SDL_Quit).
#include "backends/sdl/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// The box does not wrap its text: lines longer than about 80 characters are
// broken at spaces.
std::string Wrapped(const std::string& text) {
  constexpr std::size_t kWidth = 80;
  std::string out;
  std::size_t column = 0;
  std::size_t lastSpace = std::string::npos;  // in out, on the current line
  for (const char c : text) {
    out += c;
    if (c == '\n') {
      column = 0;
      lastSpace = std::string::npos;
      continue;
    }
    if (c == ' ') lastSpace = out.size() - 1;
    if (++column > kWidth && lastSpace != std::string::npos) {
      out[lastSpace] = '\n';
      column = out.size() - lastSpace - 1;
      lastSpace = std::string::npos;
    }
  }
  return out;
}

}  // namespace

bool ShowSdlMessageBox(bool error, const std::string& title, const std::string& text) {
  const char* const kindName = error ? "error" : "warning";
  if (const char* log = std::getenv("QUINTGR_MESSAGE_BOX_LOG"); log && *log) {
    std::FILE* f = std::fopen(log, "a");
    if (!f) return false;
    std::fprintf(f, "%s\n%s\n%s\n\n", kindName, title.c_str(), text.c_str());
    return std::fclose(f) == 0;
  }
  const Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
  return SDL_ShowSimpleMessageBox(flags, title.c_str(), Wrapped(text).c_str(), nullptr) == 0;
}

}  // namespace platform
