// SPDX-License-Identifier: MIT
// The headless backend: the screen lives in memory, input comes from a
// script, time is virtual.
#pragma once

#include <memory>
#include <string>

#include "backends/headless/script.h"
#include "platform/backend.h"

namespace platform {

struct HeadlessConfig {
  std::vector<ScriptEvent> events;
  DateTime start;      // virtual date and time at start
  std::string dumpDir; // where shot files go
};
std::unique_ptr<Backend> MakeHeadlessBackend(HeadlessConfig config);

}  // namespace platform
