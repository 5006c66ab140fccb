// SPDX-License-Identifier: MIT
// The browser backend: the game on a page's canvas, built to WebAssembly.
#pragma once

#include <memory>
#include <optional>

#include "platform/backend.h"

namespace platform {

struct WebConfig {
  bool mute = false;
  // With a start time the page runs on virtual time, as a headless run does.
  std::optional<DateTime> clock;
};
std::unique_ptr<Backend> MakeWebBackend(WebConfig config);

}  // namespace platform
