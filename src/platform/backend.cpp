// The process's one backend, and the platform transcript of --log.
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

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
