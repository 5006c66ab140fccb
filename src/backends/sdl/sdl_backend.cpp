// SPDX-License-Identifier: MIT
// The window backend: shows the emulated machine in an SDL2 window, feeds it
// keyboard and mouse input, and plays the speaker through SDL audio.
//
// Picture: the 640x350 screen (graphics page or text screen) is shown at the
// 4:3 shape an EGA monitor gave it, centred with black bars, with sharp
// pixels. Below twice the height it is scaled nearest-neighbour; from there
// on, with a graphics card, it is first blown up by whole factors and then
// smoothed down to the final size, which keeps every pixel sharp without
// uneven rows. OpenGL that runs on the processor (llvmpipe in a virtual X
// server) gives way to SDL's software renderer, which costs far less. The
// mouse pointer and the blinking text cursor are drawn into the shown frame
// only, never into the machine's pages. A frame is presented only when
// something shown has changed.
//
// Input: text input is mapped from Unicode to code page 437; the keys with no
// text become the BIOS codes (extended keys as 0 then the scan code). The
// keyboard buffer holds 15 keys, like the BIOS's. Mouse events go to the
// driver state; a button change is held back until a status query has seen
// the previous one, so a quick click between two polls is never lost.
//
// Waiting: nothing spins. A key read blocks on the event queue (waking only
// for the cursor blink); a poll that finds nothing new blocks until an event
// or the next whole second of the clock (capped at 250 ms), every other poll
// returns at once, so a program that polls in a loop still sees its clock
// tick on time. Closing the window ends the program with code 0 wherever it
// waits.
//
// Sound: the speaker's square wave comes from an audio callback, with a short
// ramp at start and stop so that no tone clicks. The device opens at the
// first sound and closes after a few silent seconds; without one, or with
// --mute, nothing is heard and nothing is reported.
//
// The window opens at the first OpenDisplay, Input or Sleep. When none can
// be opened, the program ends as the graphics layer does without a display.
#include "backends/sdl/sdl_backend.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "backends/shared/host_input.h"
#include "backends/shared/present.h"
#include "backends/shared/wait_loop.h"
#include "platform/app_icon.h"
#include "platform/dos.h"
#include "platform/render.h"

namespace platform {

namespace {

constexpr char kTitle[] = "Quintagridell";
constexpr int kDisplayWidth = 640;   // the 4:3 shape at scale 1
constexpr int kDisplayHeight = 480;

constexpr int kSampleRate = 44100;
constexpr int kRampSamples = kSampleRate * 3 / 1000;  // 3 ms attack and release
constexpr int kBellHz = 896;
constexpr int kBellMs = 70;
constexpr double kVolume = 0.18;
constexpr std::int64_t kAudioIdleCloseMs = 3000;

constexpr char kBgiError[] = "BGI Error: Graphics not initialized (use InitGraph)";

// The game's icon, the menu entry's picture, on the window itself, for
// window managers that do not look it up in the icon theme. 64 pixels, a
// multiple of the icon's 16-unit raster, so a window manager's 16 or 32
// pixel copy keeps the grid's edges sharp.
void SetGameIcon(SDL_Window* window) {
  constexpr int kIconSize = 64;
  std::vector<std::uint8_t> pixels = DrawAppIcon(kIconSize);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32, kIconSize * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The key of a key press that has no text, if it is one the machine knows.
std::optional<HostKey> KeyOf(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return HostKey::Enter;
    case SDLK_ESCAPE: return HostKey::Escape;
    case SDLK_BACKSPACE: return HostKey::Backspace;
    case SDLK_TAB: return HostKey::Tab;
    case SDLK_UP: return HostKey::Up;
    case SDLK_DOWN: return HostKey::Down;
    case SDLK_LEFT: return HostKey::Left;
    case SDLK_RIGHT: return HostKey::Right;
    case SDLK_HOME: return HostKey::Home;
    case SDLK_END: return HostKey::End;
    case SDLK_PAGEUP: return HostKey::PageUp;
    case SDLK_PAGEDOWN: return HostKey::PageDown;
    case SDLK_INSERT: return HostKey::Insert;
    case SDLK_DELETE: return HostKey::Delete;
    default: break;
  }
  if (k.sym >= SDLK_F1 && k.sym <= SDLK_F10) {
    return static_cast<HostKey>(static_cast<int>(HostKey::F1) + (k.sym - SDLK_F1));
  }
  // The keypad without Num Lock is the cursor block.
  if ((k.mod & KMOD_NUM) == 0) {
    switch (k.scancode) {
      case SDL_SCANCODE_KP_8: return HostKey::Up;
      case SDL_SCANCODE_KP_2: return HostKey::Down;
      case SDL_SCANCODE_KP_4: return HostKey::Left;
      case SDL_SCANCODE_KP_6: return HostKey::Right;
      case SDL_SCANCODE_KP_7: return HostKey::Home;
      case SDL_SCANCODE_KP_1: return HostKey::End;
      case SDL_SCANCODE_KP_9: return HostKey::PageUp;
      case SDL_SCANCODE_KP_3: return HostKey::PageDown;
      case SDL_SCANCODE_KP_0: return HostKey::Insert;
      case SDL_SCANCODE_KP_PERIOD: return HostKey::Delete;
      default: break;
    }
  }
  return std::nullopt;
}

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

// The PC speaker: a band-limited square wave with a short ramp at start and
// stop, generated by the audio callback from the frequency the game sets.
class Speaker {
 public:
  explicit Speaker(bool mute) : mute_(mute) {}
  ~Speaker() { Close(); }

  void Tone(int hz, std::int64_t nowMs) {
    if (mute_) return;
    if (hz > 0 && !Open()) return;
    toneHz_.store(std::max(hz, 0));
    lastActiveMs_ = nowMs;
  }

  void Bell(std::int64_t nowMs) {
    if (mute_ || !Open()) return;
    bellRequest_.store(true);
    lastActiveMs_ = nowMs;
  }

  // When the idle device should be closed, or -1; a silent open device
  // keeps a thread of SDL's awake.
  std::int64_t CloseDueMs() const {
    if (device_ == 0 || toneHz_.load() != 0) return -1;
    return lastActiveMs_ + kAudioIdleCloseMs;
  }

  void CloseIfIdle(std::int64_t nowMs) {
    const std::int64_t due = CloseDueMs();
    if (due >= 0 && nowMs >= due) Close();
  }

  void Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    bellRequest_.store(false);
  }

 private:
  bool Open() {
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
    want.callback = &Speaker::Fill;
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

  static double PolyBlep(double t, double dt) {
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

  static void SDLCALL Fill(void* userdata, Uint8* stream, int len) {
    static_cast<Speaker*>(userdata)->Generate(reinterpret_cast<Sint16*>(stream),
                                              static_cast<std::size_t>(len) / sizeof(Sint16));
  }

  void Generate(Sint16* out, std::size_t count) {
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

  const bool mute_;
  bool failed_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::int64_t lastActiveMs_ = 0;
  std::atomic<int> toneHz_{0};
  std::atomic<bool> bellRequest_{false};
  // The callback's own.
  double phase_ = 0;
  double envelope_ = 0;
  int playingHz_ = 0;
  int bellLeft_ = 0;
};

class SdlBackend final : public Backend, private WaitPrimitives {
 public:
  explicit SdlBackend(SdlConfig config)
      : config_(config), speaker_(config.mute), start_(std::chrono::steady_clock::now()) {
    config_.scale = std::max(config_.scale, 1);
  }

  ~SdlBackend() override {
    if (target_) SDL_DestroyTexture(target_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    speaker_.Close();
    SDL_Quit();
  }

  bool OpenDisplay(Machine&) override { return EnsureWindow(); }

  void Input(Machine& m, Request why) override {
    RequireWindow();
    loop_.Input(m, why);
  }

  void Sleep(Machine& m, int ms) override {
    RequireWindow();
    loop_.Sleep(m, ms);
  }

  std::int64_t NowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - start_).count();
  }

  DateTime Now() override { return LocalDateTime(); }


  void Tone(int hz) override { speaker_.Tone(hz, NowMs()); }
  void Bell() override { speaker_.Bell(NowMs()); }

  void PointerPlaced(int x, int y) override {
    if (!window_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0) return;
    const Rect d = OutputPicture();
    if (d.w <= 0 || d.h <= 0) return;
    const double ox = d.x + (x + 0.5) * d.w / kScreenWidth;
    const double oy = d.y + (y + 0.5) * d.h / kScreenHeight;
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (ow <= 0 || oh <= 0) return;
    SDL_WarpMouseInWindow(window_, static_cast<int>(ox * ww / ow), static_cast<int>(oy * wh / oh));
  }

 private:
  // --- The window -----------------------------------------------------------

  bool EnsureWindow() {
    if (window_) return true;
    if (openFailed_) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, kTitle);
#if defined(__unix__) && !defined(__APPLE__)
    // Only the window systems that are there: SDL would otherwise try them
    // all, let their libraries print, and settle for an invisible window.
    if (!HasEnv("SDL_VIDEODRIVER")) {
      std::string drivers;
      if (HasEnv("DISPLAY")) drivers = "x11";
      if (HasEnv("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
      if (drivers.empty()) return OpenFailed("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
      SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return OpenFailed(SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")) {
      return OpenFailed("the video driver \"" + std::string(driver) + "\" shows nothing");
    }
    int scale = config_.scale;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      while (scale > 1 && (kDisplayWidth * scale > usable.w || kDisplayHeight * scale > usable.h)) --scale;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const bool rendererChosen = HasEnv("SDL_RENDER_DRIVER");
    for (int attempt = 0; attempt < 2 && !renderer_; ++attempt) {
      window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDisplayWidth * scale,
                                 kDisplayHeight * scale, flags);
      if (!window_) return OpenFailed(SDL_GetError());
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
      if (renderer_ && attempt == 0 && !rendererChosen && SoftwareOpenGl()) {
        // OpenGL drawn by the processor costs more than SDL's own software
        // renderer writing straight to the window.
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        renderer_ = nullptr;
        window_ = nullptr;
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        continue;
      }
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      if (!renderer_) return OpenFailed(SDL_GetError());
    }
    SDL_RendererInfo info{};
    accelerated_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    SDL_SetWindowMinimumSize(window_, kDisplayWidth / 2, kDisplayHeight / 2);
    SetGameIcon(window_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
    if (!texture_) return OpenFailed(SDL_GetError());
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    frame_.Invalidate();
    return true;
  }

  // Whether the renderer is OpenGL done in software (llvmpipe and the like).
  bool SoftwareOpenGl() {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return false;
    if (!SDL_GL_GetCurrentContext()) return false;
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return false;
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
      if (renderer.find(soft) != std::string::npos) return true;
    }
    return false;
  }

  bool OpenFailed(const std::string& why) {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    openFailed_ = true;
    std::fprintf(stderr, "quintgr: cannot open a window (%s); use --headless to run without one\n", why.c_str());
    std::fflush(stderr);
    return false;
  }

  // Input and Sleep need the window; without one the program ends as it does
  // when the graphics layer finds no display.
  void RequireWindow() {
    if (EnsureWindow()) return;
    std::printf("%s\n", kBgiError);
    Halt(1);
  }

  // Where the 4:3 picture stands in the renderer's output, in output pixels.
  Rect OutputPicture() const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    return PictureRect(ow, oh);
  }

  bool CursorOn() { return CursorBlinkOn(NowMs()); }

  std::int64_t WaitClockMs() override { return NowMs(); }

  void PresentIfNeeded(Machine& m) override {
    const bool blink = CursorOn();
    if (frame_.Stale(m, blink)) Present(m, blink);
  }

  void Present(const Machine& m, bool blink) {
    const std::vector<std::uint32_t>& pixels = frame_.Compose(m, blink);
    SDL_UpdateTexture(texture_, nullptr, pixels.data(), kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));

    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Rect r = OutputPicture();
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    if (!CopySharp(dst)) SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

  // From twice the height on: a whole-factor blow-up at least as large as the
  // picture rectangle, smoothed down to it, so that every screen pixel keeps
  // sharp edges and all rows keep one height. False when not used.
  bool CopySharp(const SDL_Rect& dst) {
    if (dst.h < 2 * kScreenHeight || !accelerated_ || sharpFailed_) return false;
    const int tw = kScreenWidth * ((dst.w + kScreenWidth - 1) / kScreenWidth);
    const int th = kScreenHeight * ((dst.h + kScreenHeight - 1) / kScreenHeight);
    if (!target_ || tw != targetW_ || th != targetH_) {
      if (target_) SDL_DestroyTexture(target_);
      SDL_RendererInfo info{};
      const bool fits = SDL_GetRendererInfo(renderer_, &info) == 0 &&
                        (info.max_texture_width == 0 || tw <= info.max_texture_width) &&
                        (info.max_texture_height == 0 || th <= info.max_texture_height);
      target_ = fits && SDL_RenderTargetSupported(renderer_)
                    ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th)
                    : nullptr;
      targetW_ = tw;
      targetH_ = th;
      if (!target_) {
        sharpFailed_ = fits;
        return false;
      }
      SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    }
    if (SDL_SetRenderTarget(renderer_, target_) != 0) {
      sharpFailed_ = true;
      return false;
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, &dst);
    return true;
  }

  // --- Events ---------------------------------------------------------------

  void Pump(Machine& m) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(m, e);
  }

  // Blocks for one event, or until deadline (steady ms; -1 for none), waking
  // also for the cursor blink and to close an idle sound device.
  void WaitOnce(Machine& m, std::int64_t deadline) override {
    const std::int64_t now = NowMs();
    std::int64_t due = deadline;
    auto earliest = [&due](std::int64_t t) {
      if (t >= 0 && (due < 0 || t < due)) due = t;
    };
    if (m.mode == ScreenMode::Text) earliest((now / kCursorBlinkMs + 1) * kCursorBlinkMs);
    earliest(speaker_.CloseDueMs());
    SDL_Event e;
    int got = 0;
    if (due < 0) {
      got = SDL_WaitEvent(&e);
    } else if (due > now) {
      got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::int64_t>(due - now, 1 << 30)));
    } else {
      got = SDL_PollEvent(&e);
    }
    if (got) {
      Handle(m, e);
      Pump(m);
    }
    speaker_.CloseIfIdle(NowMs());
  }

  void Handle(Machine& m, const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        Halt(0);
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            Halt(0);
          case SDL_WINDOWEVENT_FOCUS_LOST:
            loop_.ReleaseAll(m);
            break;
          default:
            frame_.Invalidate();  // exposed, resized, shown...
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        if (target_) SDL_DestroyTexture(target_);
        target_ = nullptr;
        frame_.Invalidate();
        break;
      case SDL_KEYDOWN: {
        const SDL_Keysym& k = e.key.keysym;
        if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT)) {
          if (!e.key.repeat) ToggleFullscreen();
          swallowText_ = true;
          break;
        }
        swallowText_ = false;
        if (const std::optional<HostKey> key = KeyOf(k)) Push(m, KeyCodes(*key));
        break;
      }
      case SDL_TEXTINPUT:
        if (swallowText_) {
          swallowText_ = false;
          break;
        }
        for (std::uint8_t code : TextCodes(e.text.text)) Push(m, {code});
        break;
      case SDL_MOUSEMOTION:
        UpdateSystemCursor(e.motion.x, e.motion.y);
        if (m.mouse.installed) QueueMove(m, e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int bit = e.button.button == SDL_BUTTON_LEFT     ? kLeftButtonBit
                        : e.button.button == SDL_BUTTON_RIGHT  ? kRightButtonBit
                        : e.button.button == SDL_BUTTON_MIDDLE ? kMiddleButtonBit
                                                               : 0;
        if (bit == 0 || !m.mouse.installed) break;
        QueueMove(m, e.button.x, e.button.y);
        loop_.Press(m, bit, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      default:
        break;
    }
  }

  void Push(Machine& m, const std::vector<std::uint8_t>& codes) {
    if (PushKey(m, codes)) loop_.Arrived();
  }

  void ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    frame_.Invalidate();
  }

  // A window position (in window coordinates) in the renderer's output.
  void WindowToOutput(int wx, int wy, double& ox, double& oy) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    ox = (wx + 0.5) * ow / std::max(ww, 1);
    oy = (wy + 0.5) * oh / std::max(wh, 1);
  }

  // The system pointer is hidden over the picture, where the driver's arrow
  // (or none) stands, and shown over the bars.
  void UpdateSystemCursor(int wx, int wy) {
    double ox = 0, oy = 0;
    WindowToOutput(wx, wy, ox, oy);
    const bool over = OverPicture(OutputPicture(), std::floor(ox), std::floor(oy));
    if (over != systemCursorHidden_) {
      SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
      systemCursorHidden_ = over;
    }
  }

  void QueueMove(Machine& m, int wx, int wy) {
    double ox = 0, oy = 0;
    WindowToOutput(wx, wy, ox, oy);
    int x = 0, y = 0;
    OutputToScreen(OutputPicture(), ox, oy, x, y);
    loop_.Move(m, x, y);
  }


  SdlConfig config_;
  Speaker speaker_;
  std::chrono::steady_clock::time_point start_;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* target_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
  bool openFailed_ = false;
  bool accelerated_ = false;
  bool sharpFailed_ = false;
  Frame frame_{PackArgb};
  bool systemCursorHidden_ = false;

  bool swallowText_ = false;  // the text of Alt+Enter
  WaitLoop loop_{*this};
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(SdlConfig config) { return std::make_unique<SdlBackend>(config); }

}  // namespace platform
