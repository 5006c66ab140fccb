// SPDX-License-Identifier: MIT
// The set-up most unit tests share: a fresh machine with a fake backend (or
// one derived from it) installed, and the graphics screen in the game's mode.
#pragma once

#include <memory>

#include "fake_backend.h"
#include "platform/graph.h"

namespace testing_support {

// Installs a fresh Backend (FakeBackend or one derived from it) and a fresh
// machine; returns the backend.
template <class Backend = FakeBackend>
Backend& InstallBackend() {
  auto backend = std::make_unique<Backend>();
  Backend& ref = *backend;
  platform::SetBackend(std::move(backend));
  platform::TheMachine() = platform::Machine{};
  return ref;
}

// The same, with the graphics screen opened as the game opens it (EGA, 640x350).
template <class Backend = FakeBackend>
Backend& InstallGraphicsBackend() {
  Backend& ref = InstallBackend<Backend>();
  int driver = EGA, mode = EGAHi;
  InitGraph(driver, mode, "");
  return ref;
}

}  // namespace testing_support
