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
#include "platform/sdl_backend.h"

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
#include <deque>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/render.h"

namespace platform {

namespace {

constexpr char kTitle[] = "Quintagridell";
constexpr int kDisplayWidth = 640;   // the 4:3 shape at scale 1
constexpr int kDisplayHeight = 480;
constexpr std::size_t kBiosKeyLimit = 15;
constexpr std::int64_t kBlinkMs = 267;
constexpr std::int64_t kPollCapMs = 250;
constexpr std::size_t kMouseQueueLimit = 256;

constexpr int kSampleRate = 44100;
constexpr int kRampSamples = kSampleRate * 3 / 1000;  // 3 ms attack and release
constexpr int kBellHz = 896;
constexpr int kBellMs = 70;
constexpr double kVolume = 0.18;
constexpr std::int64_t kAudioIdleCloseMs = 3000;

// The mouse driver's arrow: X black, . white, space transparent; hot spot top left.
constexpr std::array<const char*, 16> kArrow = {
    "XX         ", "X.X        ", "X..X       ", "X...X      ", "X....X     ", "X.....X    ",
    "X......X   ", "X.......X  ", "X........X ", "X.....XXXXX", "X..X..X    ", "X.X X..X   ",
    "XX  X..X   ", "     X..X  ", "     X..X  ", "      XX   ",
};

constexpr char kBgiError[] = "BGI Error: Graphics not initialized (use InitGraph)";

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

std::int64_t WallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::uint32_t Argb(Rgb c) {
  return 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// Keys in the BIOS buffer: an extended key takes two entries but one place.
std::size_t QueuedKeys(const std::deque<std::uint8_t>& keys) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < keys.size(); ++i, ++n) {
    if (keys[i] == 0) ++i;
  }
  return n;
}

// The second code of a key that has no text, or -1.
int ExtendedCode(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_UP: return 72;
    case SDLK_DOWN: return 80;
    case SDLK_LEFT: return 75;
    case SDLK_RIGHT: return 77;
    case SDLK_HOME: return 71;
    case SDLK_END: return 79;
    case SDLK_PAGEUP: return 73;
    case SDLK_PAGEDOWN: return 81;
    case SDLK_INSERT: return 82;
    case SDLK_DELETE: return 83;
    default: break;
  }
  if (k.sym >= SDLK_F1 && k.sym <= SDLK_F10) return 59 + (k.sym - SDLK_F1);
  // The keypad without Num Lock is the cursor block.
  if ((k.mod & KMOD_NUM) == 0) {
    switch (k.scancode) {
      case SDL_SCANCODE_KP_8: return 72;
      case SDL_SCANCODE_KP_2: return 80;
      case SDL_SCANCODE_KP_4: return 75;
      case SDL_SCANCODE_KP_6: return 77;
      case SDL_SCANCODE_KP_7: return 71;
      case SDL_SCANCODE_KP_1: return 79;
      case SDL_SCANCODE_KP_9: return 73;
      case SDL_SCANCODE_KP_3: return 81;
      case SDL_SCANCODE_KP_0: return 82;
      case SDL_SCANCODE_KP_PERIOD: return 83;
      default: break;
    }
  }
  return -1;
}

// The ASCII code of a control key, or -1.
int ControlCode(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    default: return -1;
  }
}

// Decodes UTF-8; malformed bytes are skipped.
std::vector<char32_t> DecodeUtf8(const char* s) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    const unsigned char b = *p;
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      ++p;
      continue;
    }
    char32_t c = extra == 0 ? b : static_cast<char32_t>(b & (0x3F >> extra));
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = c << 6 | (*p & 0x3Fu);
    }
    if (ok) out.push_back(c);
  }
  return out;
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

// A mouse change on its way to the driver.
struct MouseChange {
  bool buttons;  // a new button mask, otherwise a move
  int x, y, mask;
};

class SdlBackend final : public Backend {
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
    const bool read = why == Request::KeyRead || why == Request::LineInput;
    starvedRead_ = read && m.keys.empty();
    ApplyMouseQueue(m);
    Pump(m);
    if (read) {
      while (m.keys.empty()) {
        starvedRead_ = true;
        ApplyMouseQueue(m);
        PresentIfNeeded(m);
        WaitOnce(m, -1);
      }
      starvedRead_ = false;
      PresentIfNeeded(m);
      freePoll_ = false;
      return;
    }
    starvedRead_ = false;
    if (arrived_ || freePoll_ || !m.keys.empty()) {
      arrived_ = false;
      freePoll_ = false;
      PresentIfNeeded(m);
      return;
    }
    const std::int64_t wall = WallMs();
    const std::int64_t untilSecond = 1000 - wall % 1000 + 1;
    const std::int64_t deadline = NowMs() + std::min(untilSecond, kPollCapMs);
    while (!arrived_ && NowMs() < deadline) {
      PresentIfNeeded(m);
      WaitOnce(m, deadline);
      ApplyMouseQueue(m);
    }
    arrived_ = false;
    freePoll_ = true;
    PresentIfNeeded(m);
  }

  void Sleep(Machine& m, int ms) override {
    RequireWindow();
    const std::int64_t deadline = NowMs() + std::max(ms, 0);
    Pump(m);
    PresentIfNeeded(m);
    while (NowMs() < deadline) {
      WaitOnce(m, deadline);
      PresentIfNeeded(m);
    }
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
    const SDL_Rect d = PictureRect();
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
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
    if (!texture_) return OpenFailed(SDL_GetError());
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    base_.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0xFF000000u);
    frame_ = base_;
    SDL_ShowWindow(window_);
    SDL_StartTextInput();
    dirty_ = true;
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
  SDL_Rect PictureRect() const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_Rect r{0, 0, ow, oh};
    if (static_cast<long>(ow) * 3 > static_cast<long>(oh) * 4) {
      r.w = static_cast<int>(static_cast<long>(oh) * 4 / 3);
    } else {
      r.h = static_cast<int>(static_cast<long>(ow) * 3 / 4);
    }
    r.x = (ow - r.w) / 2;
    r.y = (oh - r.h) / 2;
    return r;
  }

  bool CursorBlinkOn() { return (NowMs() / kBlinkMs) % 2 == 0; }

  void PresentIfNeeded(Machine& m) {
    const bool blink = m.mode == ScreenMode::Text && CursorBlinkOn();
    if (!dirty_ && m.generation == shownGeneration_ && blink == shownBlink_ && m.mode == shownMode_) return;
    Present(m, blink);
  }

  void Present(const Machine& m, bool blink) {
    if (m.generation != shownGeneration_ || m.mode != shownMode_) {
      const std::vector<std::uint8_t> picture = RenderScreen(m);
      std::array<std::uint32_t, 16> colours{};
      for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = Argb(kEgaPalette[i]);
      const std::size_t n = std::min(picture.size(), base_.size());
      for (std::size_t i = 0; i < n; ++i) base_[i] = colours[picture[i] & 0x0F];
    }
    shownGeneration_ = m.generation;
    shownBlink_ = blink;
    shownMode_ = m.mode;
    dirty_ = false;

    const bool arrow = m.mouse.installed && m.mouse.showCount == 0;
    const std::uint32_t* pixels = base_.data();
    if (blink || arrow) {
      frame_ = base_;
      if (blink) DrawTextCursor(m);
      if (arrow) DrawArrow(m.mouse.x, m.mouse.y);
      pixels = frame_.data();
    }
    SDL_UpdateTexture(texture_, nullptr, pixels, kScreenWidth * static_cast<int>(sizeof(std::uint32_t)));

    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst = PictureRect();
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

  // The underline cursor: the last two scan lines of the cell, in its foreground colour.
  void DrawTextCursor(const Machine& m) {
    const TextScreen& t = m.text;
    if (t.column < 1 || t.column > kTextColumns || t.row < 1 || t.row > kTextRows) return;
    const TextCell& cell = t.cells[static_cast<std::size_t>((t.row - 1) * kTextColumns + (t.column - 1))];
    const std::uint32_t colour = Argb(kEgaPalette[cell.attr & 0x0F]);
    const int x0 = (t.column - 1) * 8;
    for (int line = 12; line < 14; ++line) {
      const int y = (t.row - 1) * 14 + line;
      for (int x = x0; x < x0 + 8; ++x) frame_[static_cast<std::size_t>(y * kScreenWidth + x)] = colour;
    }
  }

  void DrawArrow(int px, int py) {
    for (int row = 0; row < static_cast<int>(kArrow.size()); ++row) {
      const int y = py + row;
      if (y < 0 || y >= kScreenHeight) continue;
      for (int col = 0; kArrow[static_cast<std::size_t>(row)][col] != '\0'; ++col) {
        const char c = kArrow[static_cast<std::size_t>(row)][col];
        const int x = px + col;
        if (c == ' ' || x < 0 || x >= kScreenWidth) continue;
        frame_[static_cast<std::size_t>(y * kScreenWidth + x)] = c == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
      }
    }
  }

  // --- Events ---------------------------------------------------------------

  void Pump(Machine& m) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(m, e);
  }

  // Blocks for one event, or until deadline (steady ms; -1 for none), waking
  // also for the cursor blink and to close an idle sound device.
  void WaitOnce(Machine& m, std::int64_t deadline) {
    const std::int64_t now = NowMs();
    std::int64_t due = deadline;
    auto earliest = [&due](std::int64_t t) {
      if (t >= 0 && (due < 0 || t < due)) due = t;
    };
    if (m.mode == ScreenMode::Text) earliest((now / kBlinkMs + 1) * kBlinkMs);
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
            if (hostButtons_ != 0) {
              hostButtons_ = 0;
              QueueMouse(m, MouseChange{true, 0, 0, 0});
            }
            break;
          default:
            dirty_ = true;  // exposed, resized, shown...
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        if (target_) SDL_DestroyTexture(target_);
        target_ = nullptr;
        dirty_ = true;
        break;
      case SDL_KEYDOWN: {
        const SDL_Keysym& k = e.key.keysym;
        if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT)) {
          if (!e.key.repeat) ToggleFullscreen();
          swallowText_ = true;
          break;
        }
        swallowText_ = false;
        if (const int c = ControlCode(k); c >= 0) {
          PushKey(m, {static_cast<std::uint8_t>(c)});
        } else if (const int x = ExtendedCode(k); x >= 0) {
          PushKey(m, {0, static_cast<std::uint8_t>(x)});
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (swallowText_) {
          swallowText_ = false;
          break;
        }
        for (char32_t c : DecodeUtf8(e.text.text)) {
          const int code = UnicodeToCp437(c);
          if (code >= 32 && code != 127) PushKey(m, {static_cast<std::uint8_t>(code)});
        }
        break;
      case SDL_MOUSEMOTION:
        UpdateSystemCursor(e.motion.x, e.motion.y);
        if (m.mouse.installed) QueueMouse(m, Move(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2
                        : e.button.button == SDL_BUTTON_MIDDLE                                    ? 4
                                                                                                  : 0;
        if (bit == 0 || !m.mouse.installed) break;
        hostButtons_ = e.type == SDL_MOUSEBUTTONDOWN ? hostButtons_ | bit : hostButtons_ & ~bit;
        QueueMouse(m, Move(e.button.x, e.button.y));
        QueueMouse(m, MouseChange{true, 0, 0, hostButtons_});
        break;
      }
      default:
        break;
    }
  }

  void PushKey(Machine& m, std::initializer_list<std::uint8_t> codes) {
    if (QueuedKeys(m.keys) >= kBiosKeyLimit) return;
    m.keys.insert(m.keys.end(), codes.begin(), codes.end());
    arrived_ = true;
  }

  void ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
  }

  // A window position (in window coordinates) as a point of the 640x350 picture.
  MouseChange Move(int wx, int wy) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_Rect d = PictureRect();
    const double ox = (wx + 0.5) * ow / std::max(ww, 1);
    const double oy = (wy + 0.5) * oh / std::max(wh, 1);
    const int x = static_cast<int>(std::floor((ox - d.x) * kScreenWidth / std::max(d.w, 1)));
    const int y = static_cast<int>(std::floor((oy - d.y) * kScreenHeight / std::max(d.h, 1)));
    return MouseChange{false, std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1), 0};
  }

  // The system pointer is hidden over the picture, where the driver's arrow
  // (or none) stands, and shown over the bars.
  void UpdateSystemCursor(int wx, int wy) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_Rect d = PictureRect();
    const int ox = static_cast<int>((wx + 0.5) * ow / std::max(ww, 1));
    const int oy = static_cast<int>((wy + 0.5) * oh / std::max(wh, 1));
    const bool over = ox >= d.x && ox < d.x + d.w && oy >= d.y && oy < d.y + d.h;
    if (over != systemCursorHidden_) {
      SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
      systemCursorHidden_ = over;
    }
  }

  void QueueMouse(Machine& m, const MouseChange& c) {
    if (!mouseQueue_.empty() && !c.buttons && !mouseQueue_.back().buttons) {
      mouseQueue_.back() = c;
    } else if (mouseQueue_.size() < kMouseQueueLimit) {
      mouseQueue_.push_back(c);
    }
    ApplyMouseQueue(m);
  }

  // Hands queued mouse changes to the driver; a button change waits until a
  // status query has reported the one before (unless the program is blocked
  // in a key read and cannot look).
  void ApplyMouseQueue(Machine& m) {
    MouseDriver& d = m.mouse;
    while (!mouseQueue_.empty()) {
      const MouseChange& c = mouseQueue_.front();
      if (c.buttons) {
        if (!d.changeReported && !starvedRead_) return;
        if (c.mask != d.buttons) {
          d.buttons = c.mask;
          d.changeReported = false;
          arrived_ = true;
        }
      } else {
        const int x = std::clamp(c.x, d.minX, std::max(d.minX, d.maxX));
        const int y = std::clamp(c.y, d.minY, std::max(d.minY, d.maxY));
        if (x != d.x || y != d.y) {
          d.x = x;
          d.y = y;
          arrived_ = true;
          if (d.showCount == 0) dirty_ = true;
        }
      }
      mouseQueue_.pop_front();
    }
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
  std::vector<std::uint32_t> base_;   // the machine's picture in colours
  std::vector<std::uint32_t> frame_;  // the same with the cursor and the pointer

  std::uint64_t shownGeneration_ = ~std::uint64_t{0};
  bool shownBlink_ = false;
  ScreenMode shownMode_ = ScreenMode::Text;
  bool dirty_ = true;
  bool systemCursorHidden_ = false;

  bool arrived_ = false;      // input reached the machine since the last poll returned
  bool freePoll_ = false;     // the next poll returns at once
  bool starvedRead_ = false;  // blocked in a key read with an empty buffer
  bool swallowText_ = false;  // the text of Alt+Enter
  int hostButtons_ = 0;
  std::deque<MouseChange> mouseQueue_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(SdlConfig config) { return std::make_unique<SdlBackend>(config); }

}  // namespace platform
