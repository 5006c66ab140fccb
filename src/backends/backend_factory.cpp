// SPDX-License-Identifier: MIT
// Chooses and makes the native backend (see backend_factory.h).
#include "backends/backend_factory.h"

#include <iostream>
#include <utility>

#include "backends/headless/headless.h"
#include "backends/headless/script.h"
#include "backends/null/null_backend.h"
#include "platform/host_files.h"
#ifdef QUINTGR_HAVE_SDL
#include "backends/sdl/message_box.h"
#include "backends/sdl/sdl_backend.h"
#endif

namespace platform {

namespace {

// A script is read no further than this, whatever it is.
constexpr std::size_t kScriptCap = 64u * 1024 * 1024;

std::unique_ptr<Backend> MakeHeadless(const BackendChoice& choice, std::string& error) {
  HeadlessConfig config;
  if (!choice.script.empty()) {
    std::string text;
    std::string why;
    if (ReadWholeFileOrPipe(choice.script, kScriptCap, text, why) != ReadResult::Read) {
      error = "quintgr: cannot read script file \"" + choice.script + "\" (" + why + ")";
      return nullptr;
    }
    if (!ParseScript(text, config.events, error)) return nullptr;
  }
  config.start = choice.clock ? *choice.clock : LocalDateTime();
  config.dumpDir = choice.dumpDir;
  return MakeHeadlessBackend(std::move(config));
}

}  // namespace

std::unique_ptr<Backend> MakeBackend(const BackendChoice& choice, std::string& error) {
  if (choice.headless) return MakeHeadless(choice, error);
#ifdef QUINTGR_HAVE_SDL
  return MakeSdlBackend({choice.scale, choice.fullscreen, choice.mute});
#else
  std::cerr << "quintgr: built without a window; use --headless\n" << std::flush;
  return MakeNullBackend();
#endif
}

bool ShowMessageBox(BoxKind kind, const std::string& title, const std::string& text) {
#ifdef QUINTGR_HAVE_SDL
  return ShowSdlMessageBox(kind == BoxKind::Error, title, text);
#else
  (void)kind;
  (void)title;
  (void)text;
  return false;
#endif
}

}  // namespace platform
