// SPDX-License-Identifier: MIT
// The computer's work on one worker thread of the program. The work goes
// there and back as the computer's messages (ai/message.h), the same bytes
// the page's Web Worker gets, so this path tries the codec on every turn.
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
#include <variant>
#include <vector>

#include "ai/message.h"
#include "ai/parallel.h"
#include "flow/computer_work.h"
#include "platform/dos.h"

namespace quintgr {

namespace {

constexpr int kExitWaitMs = 200;  // how long an exit waits for a cancelled worker

std::thread Worker;
std::atomic<bool> Done{true};
std::atomic<bool> Cancel{false};
std::vector<std::uint8_t> Answer;  // the last answer's bytes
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

// Serves the request's bytes on the worker thread, as the page's worker does.
void Serve(std::vector<std::uint8_t> request) {
  Start([request] {
    const auto decoded = ai::DecodeRequest(request);
    ai::Cell cell;  // {0, 0}, a failed work, for a refused request
    if (const auto* p = decoded ? std::get_if<ai::PrepareRequest>(&*decoded) : nullptr) {
      if (p->builtIn) {
        ai::PrepareComputer(p->table);
      } else {
        ai::PrepareComputer(p->table, p->learn);
      }
    } else if (const auto* c = decoded ? std::get_if<ai::ChooseRequest>(&*decoded) : nullptr) {
      ai::ChoiceSettings settings = c->settings;
      settings.cancel = &Cancel;
      // The search may spread over the cores; its choice does not depend on it.
      settings.threads = ai::ThreadCount();
      cell = ai::ChooseCell(c->situation, settings);
    }
    Answer = ai::EncodeAnswer(cell);
  });
}

}  // namespace

void BeginPreparing(const std::array<std::uint8_t, 10>& table, bool builtIn, const ai::LearnSettings& learn) {
  Serve(ai::EncodeRequest(ai::PrepareRequest{table, builtIn, learn}));
}

void BeginChoosing(const ai::Situation& s, const ai::ChoiceSettings& settings) {
  Serve(ai::EncodeRequest(ai::ChooseRequest{s, settings}));
}

bool WorkDone() { return Done; }

void AwaitWork() {
  if (Worker.joinable()) Worker.join();
}

ai::Cell WorkAnswer() {
  return ai::DecodeAnswer(Answer).value_or(ai::Cell{});
}

}  // namespace quintgr
