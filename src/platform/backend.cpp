// SPDX-License-Identifier: MIT
// The process's one backend, and the platform transcript of --log.
#include "platform/backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {
std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
std::FILE*& TranscriptFile() {
  static std::FILE* file = nullptr;
  return file;
}
}  // namespace

DateTime LocalDateTime() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&secs, &tm);
  DateTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = std::min(tm.tm_sec, 59);  // a leap second reads as :59
  t.hundredths = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10);
  t.dayOfWeek = tm.tm_wday;
  return t;
}

void SetBackend(std::unique_ptr<Backend> backend) { Slot() = std::move(backend); }

Backend& TheBackend() {
  if (!Slot()) {
    std::fputs("quintgr: no backend installed\n", stderr);
    std::abort();
  }
  return *Slot();
}

void OpenTranscript(const std::string& path) {
  if (TranscriptFile()) std::fclose(TranscriptFile());
  TranscriptFile() = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
}

void Transcript(const std::string& line) {
  if (std::FILE* f = TranscriptFile()) {
    std::fputs(line.c_str(), f);
    std::fputc('\n', f);
    std::fflush(f);
  }
}

}  // namespace platform
