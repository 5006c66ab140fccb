// SPDX-License-Identifier: MIT
// The computer's work on one worker thread of the program.
//
// An end of the program while the worker runs (the window closed) goes
// through the exit procedure below: it raises the cancel flag and joins the
// worker before anything is torn down; should the worker not come back in
// time, the process ends at once without tearing anything down under it.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <system_error>
#include <thread>

#include "ai/parallel.h"
#include "flow/computer_work.h"
#include "platform/dos.h"

namespace quintgr {

namespace {

constexpr int kExitWaitMs = 200;  // how long an exit waits for a cancelled worker

std::thread Worker;
std::atomic<bool> Done{true};
std::atomic<bool> Cancel{false};
ai::Cell Chosen;
void (*SavedExitProc)() = nullptr;
bool ExitProcInstalled = false;

void StopWorkerAtExit() {
  ExitProc = SavedExitProc;
  if (!Worker.joinable()) return;
  Cancel = true;
  for (int waited = 0; waited < kExitWaitMs && !Done; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!Done) std::_Exit(ExitCode);  // Halt has written and flushed everything
  Worker.join();
}

void Start(std::function<void()> work) {
  if (!ExitProcInstalled) {
    SavedExitProc = ExitProc;
    ExitProc = StopWorkerAtExit;
    ExitProcInstalled = true;
  }
  AwaitWork();
  Cancel = false;
  Done = false;
  try {
    Worker = std::thread([work] {
      work();
      Done = true;
    });
  } catch (const std::system_error&) {
    // No thread to be had (out of resources): the work is done here and now,
    // the window waits meanwhile.
    work();
    Done = true;
  }
}

}  // namespace

void BeginPreparing(const std::array<std::uint8_t, 10>& table, bool builtIn, const ai::LearnSettings& learn) {
  if (builtIn) {
    Start([table] { ai::PrepareComputer(table); });
  } else {
    Start([table, learn] { ai::PrepareComputer(table, learn); });
  }
}

void BeginChoosing(const ai::Situation& s, const ai::ChoiceSettings& settings) {
  Start([s, settings] {
    ai::ChoiceSettings cancellable = settings;
    cancellable.cancel = &Cancel;
    // The search may spread over the cores; its choice does not depend on it.
    cancellable.threads = ai::ThreadCount();
    Chosen = ai::ChooseCell(s, cancellable);
  });
}

bool WorkDone() { return Done; }

void AwaitWork() {
  if (Worker.joinable()) Worker.join();
}

ai::Cell WorkAnswer() { return Chosen; }

}  // namespace quintgr
