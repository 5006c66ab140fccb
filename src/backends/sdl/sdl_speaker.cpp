// SPDX-License-Identifier: MIT
// The speaker's square wave (see sdl_speaker.h).
#include "backends/sdl/sdl_speaker.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kRampSamples = kSampleRate * 3 / 1000;  // 3 ms attack and release
constexpr int kBellHz = 896;
constexpr int kBellMs = 70;
constexpr double kVolume = 0.18;
constexpr std::int64_t kAudioIdleCloseMs = 3000;

void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its failures on standard error when SDL probes it on a machine
// without a sound card; a missing sound device is no error for the game.
void SilenceAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (const auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsaError);
  // The library stays loaded, so the handler stays in force when SDL opens it.
}

// The correction of a naive square wave's step that removes its aliasing.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

void SdlSpeaker::Tone(int hz, std::int64_t nowMs) {
  if (mute_) return;
  if (hz > 0 && !Open()) return;
  toneHz_.store(std::max(hz, 0));
  lastActiveMs_ = nowMs;
}

void SdlSpeaker::Bell(std::int64_t nowMs) {
  if (mute_ || !Open()) return;
  bellRequest_.store(true);
  lastActiveMs_ = nowMs;
}

std::int64_t SdlSpeaker::CloseDueMs() const {
  if (device_ == 0 || toneHz_.load() != 0) return -1;
  return lastActiveMs_ + kAudioIdleCloseMs;
}

void SdlSpeaker::CloseIfIdle(std::int64_t nowMs) {
  const std::int64_t due = CloseDueMs();
  if (due >= 0 && nowMs >= due) Close();
}

void SdlSpeaker::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  bellRequest_.store(false);
}

bool SdlSpeaker::Open() {
  if (device_ != 0) return true;
  if (failed_) return false;
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failed_ = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlSpeaker::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    failed_ = true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  phase_ = 0;
  envelope_ = 0;
  bellLeft_ = 0;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SDLCALL SdlSpeaker::Fill(void* userdata, Uint8* stream, int len) {
  static_cast<SdlSpeaker*>(userdata)->Generate(reinterpret_cast<Sint16*>(stream),
                                               static_cast<std::size_t>(len) / sizeof(Sint16));
}

void SdlSpeaker::Generate(Sint16* out, std::size_t count) {
  if (bellRequest_.exchange(false)) bellLeft_ = kSampleRate * kBellMs / 1000;
  const int toneHz = toneHz_.load();
  constexpr double kStep = 1.0 / kRampSamples;
  for (std::size_t i = 0; i < count; ++i) {
    int hz = toneHz;
    if (bellLeft_ > 0) {
      hz = kBellHz;
      --bellLeft_;
    }
    if (hz > 0) {
      playingHz_ = hz;
      envelope_ = std::min(1.0, envelope_ + kStep);
    } else {
      envelope_ = std::max(0.0, envelope_ - kStep);
    }
    if (envelope_ <= 0.0) {
      out[i] = 0;
      continue;
    }
    const double dt = std::min(0.5, static_cast<double>(playingHz_) / kSampleRate);
    double v = phase_ < 0.5 ? 1.0 : -1.0;
    v += PolyBlep(phase_, dt);
    v -= PolyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    out[i] = static_cast<Sint16>(std::lround(v * envelope_ * kVolume * 32767.0));
  }
}

}  // namespace platform
