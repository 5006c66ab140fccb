// The browser backend: shows the emulated machine on the page's canvas,
// feeds it the page's keyboard, mouse and touch events, and plays the
// speaker through Web Audio.
//
// Picture: the 640x350 frame (present.h, as in the window, with the text
// cursor and the mouse arrow) goes to a canvas of that size; the canvas is
// placed on the 4:3 rectangle of the window, centred on black, and the
// browser scales it with sharp pixels. The browser's pointer is hidden over
// it.
//
// Input: a key with text gives its characters in code page 437, the keys
// without text their BIOS codes (host_input.h); keys with Ctrl or Meta are
// left to the browser. Mouse positions are mapped from the window to the
// picture as in the window; a touch is the left button. Alt+Enter, or a
// double click beside the picture, toggles full screen. Events arrive in
// handlers while the program waits and go straight into the machine (the
// mouse through its queue), then wake the wait.
//
// Waiting: the program's blocking calls wait in Wait() (Asyncify), which
// returns to the browser until an event or a deadline. A key read wakes only
// for events and for the cursor blink on the text screen; a poll that finds
// nothing new waits for an event or the next whole second (250 ms at most),
// every other poll returns at once; a delay waits its time.
//
// Virtual time (?clock=): the clock starts at the given time and moves only
// by the program's delays and by 10 ms for each poll, as in a headless run,
// so one address gives the same deal and the same clock hands as
// --headless --clock. Delays still take their time, and a poll that finds
// nothing new waits 10 ms, so the game keeps its pace.
#include "backends/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string_view>

#include "backends/shared/host_input.h"
#include "backends/shared/present.h"
#include "backends/shared/virtual_clock.h"
#include "backends/web/web_page.h"

namespace platform {

namespace {

constexpr std::int64_t kPollCapMs = 250;

// A key press without text, by its name in the page's key events.
std::optional<HostKey> KeyNamed(std::string_view key) {
  struct Named {
    std::string_view name;
    HostKey key;
  };
  // clang-format off
  static constexpr Named kKeys[] = {
      {"Enter", HostKey::Enter}, {"Escape", HostKey::Escape}, {"Esc", HostKey::Escape},
      {"Backspace", HostKey::Backspace}, {"Tab", HostKey::Tab},
      {"ArrowUp", HostKey::Up}, {"ArrowDown", HostKey::Down}, {"ArrowLeft", HostKey::Left},
      {"ArrowRight", HostKey::Right}, {"Up", HostKey::Up}, {"Down", HostKey::Down},
      {"Left", HostKey::Left}, {"Right", HostKey::Right},
      {"Home", HostKey::Home}, {"End", HostKey::End}, {"PageUp", HostKey::PageUp},
      {"PageDown", HostKey::PageDown}, {"Insert", HostKey::Insert}, {"Delete", HostKey::Delete},
      {"Del", HostKey::Delete},
      {"F1", HostKey::F1}, {"F2", HostKey::F2}, {"F3", HostKey::F3}, {"F4", HostKey::F4},
      {"F5", HostKey::F5}, {"F6", HostKey::F6}, {"F7", HostKey::F7}, {"F8", HostKey::F8},
      {"F9", HostKey::F9}, {"F10", HostKey::F10},
  };
  // clang-format on
  for (const Named& n : kKeys) {
    if (n.name == key) return n.key;
  }
  return std::nullopt;
}

// Whether the key value is one character (a key with text).
bool OneCharacter(std::string_view key) {
  if (key.empty()) return false;
  const auto b = static_cast<unsigned char>(key[0]);
  const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  return length == key.size();
}

std::int64_t WallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

class WebBackend final : public Backend {
 public:
  explicit WebBackend(WebConfig config) : config_(config), start_(emscripten_get_now()), machine_(&TheMachine()) {
    if (config_.clock) clock_.emplace(*config_.clock);
    const char* doc = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(doc, this, true, &WebBackend::OnKey);
    emscripten_set_mousedown_callback(doc, this, true, &WebBackend::OnMouse);
    emscripten_set_mouseup_callback(doc, this, true, &WebBackend::OnMouse);
    emscripten_set_mousemove_callback(doc, this, true, &WebBackend::OnMouse);
    emscripten_set_dblclick_callback(doc, this, true, &WebBackend::OnMouse);
    emscripten_set_touchstart_callback("#screen", this, true, &WebBackend::OnTouch);
    emscripten_set_touchmove_callback("#screen", this, true, &WebBackend::OnTouch);
    emscripten_set_touchend_callback("#screen", this, true, &WebBackend::OnTouch);
    emscripten_set_touchcancel_callback("#screen", this, true, &WebBackend::OnTouch);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::OnResize);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::OnBlur);
    Layout();
    web::ReportState(false, 0);
  }

  // At the end of the program: the page shows the last screen (a message
  // written just before the end included) and hears no more events.
  ~WebBackend() override {
    emscripten_html5_remove_all_event_listeners();
    web::ShowPixels(frame_.Compose(*machine_, false).data());
    web::ReportState(false, keysReceived_);
  }

  bool OpenDisplay(Machine&) override { return true; }

  void Input(Machine& m, Request why) override {
    const bool read = why == Request::KeyRead || why == Request::LineInput;
    mouse_.SetStarvedRead(read && m.keys.empty());
    ApplyMouseQueue(m);
    if (read) {
      while (m.keys.empty()) {
        mouse_.SetStarvedRead(true);
        ApplyMouseQueue(m);
        PresentIfNeeded(m);
        if (!m.keys.empty()) break;
        web::ReportState(true, keysReceived_);
        WaitUntil(m, -1);
      }
      web::ReportState(false, keysReceived_);
      mouse_.SetStarvedRead(false);
      PresentIfNeeded(m);
      freePoll_ = false;
      return;
    }
    mouse_.SetStarvedRead(false);
    if (clock_) {
      clock_->Pass(VirtualClock::kPollMs);
      PresentIfNeeded(m);
      if (!arrived_ && m.keys.empty()) WaitUntil(m, RealMs() + VirtualClock::kPollMs);
      arrived_ = false;
      PresentIfNeeded(m);
      return;
    }
    if (arrived_ || freePoll_ || !m.keys.empty()) {
      arrived_ = false;
      freePoll_ = false;
      PresentIfNeeded(m);
      return;
    }
    const std::int64_t untilSecond = 1000 - WallMs() % 1000 + 1;
    const std::int64_t deadline = RealMs() + std::min(untilSecond, kPollCapMs);
    while (!arrived_ && RealMs() < deadline) {
      PresentIfNeeded(m);
      WaitUntil(m, deadline);
      ApplyMouseQueue(m);
    }
    arrived_ = false;
    freePoll_ = true;
    PresentIfNeeded(m);
  }

  void Sleep(Machine& m, int ms) override {
    if (clock_) clock_->Pass(ms);
    const std::int64_t deadline = RealMs() + std::max(ms, 0);
    PresentIfNeeded(m);
    while (RealMs() < deadline) {
      WaitUntil(m, deadline);
      PresentIfNeeded(m);
    }
  }

  std::int64_t NowMs() override { return clock_ ? clock_->NowMs() : RealMs(); }

  DateTime Now() override { return clock_ ? clock_->Now() : LocalDateTime(); }

  void Tone(int hz) override {
    if (!config_.mute) web::Tone(hz);
  }

  void Bell() override {
    if (!config_.mute) web::Bell();
  }

 private:
  std::int64_t RealMs() const { return static_cast<std::int64_t>(emscripten_get_now() - start_); }

  // Waits for an event or until deadline (real ms; -1 for none), waking also
  // for the cursor blink.
  void WaitUntil(const Machine& m, std::int64_t deadline) {
    const std::int64_t now = RealMs();
    std::int64_t due = deadline;
    if (m.mode == ScreenMode::Text) {
      const std::int64_t blink = (now / kCursorBlinkMs + 1) * kCursorBlinkMs;
      if (due < 0 || blink < due) due = blink;
    }
    if (due >= 0 && due <= now) return;
    web::Wait(due < 0 ? -1.0 : static_cast<double>(due - now));
  }

  void PresentIfNeeded(const Machine& m) {
    const bool blink = CursorBlinkOn(RealMs());
    if (!frame_.Stale(m, blink)) return;
    web::ShowPixels(frame_.Compose(m, blink).data());
  }

  void Layout() {
    int w = 0, h = 0;
    web::WindowSize(w, h);
    picture_ = PictureRect(w, h);
    web::PlaceCanvas(picture_.x, picture_.y, picture_.w, picture_.h);
  }

  void ApplyMouseQueue(Machine& m) {
    if (mouse_.Apply(m)) arrived_ = true;
  }

  // Something arrived for a program that waits.
  void Arrived() {
    arrived_ = true;
    web::Wake();
  }

  void Push(const std::vector<std::uint8_t>& codes) {
    if (!machine_ || !PushKey(*machine_, codes)) return;
    ++keysReceived_;
    web::ReportState(false, keysReceived_);
    Arrived();
  }

  void MoveTo(double clientX, double clientY) {
    if (!machine_ || !machine_->mouse.installed) return;
    int x = 0, y = 0;
    OutputToScreen(picture_, clientX, clientY, x, y);
    if (mouse_.Move(*machine_, x, y)) Arrived();
  }

  void SetButtons(int mask) {
    if (!machine_ || !machine_->mouse.installed) return;
    buttons_ = mask;
    if (mouse_.Buttons(*machine_, mask)) Arrived();
    web::Wake();
  }

  // --- Event handlers (they run while the program waits) --------------------

  static EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    const std::string_view key(e->key, strnlen(e->key, sizeof e->key));
    // Ctrl and Meta keys are the browser's; Ctrl with Alt is AltGr, which types.
    if ((e->ctrlKey && !e->altKey) || e->metaKey) return EM_FALSE;
    if (!b.config_.mute) web::UnlockAudio();
    if (key == "Enter" && e->altKey) {
      if (!e->repeat) web::ToggleFullscreen();
      return EM_TRUE;
    }
    if (const std::optional<HostKey> k = KeyNamed(key)) {
      b.Push(KeyCodes(*k));
      // Function keys keep what the browser does with them (F5 reloads).
      return *k < HostKey::F1 ? EM_TRUE : EM_FALSE;
    }
    if (!OneCharacter(key)) return EM_FALSE;  // Shift, Dead, Unidentified...
    for (std::uint8_t code : TextCodes(key)) b.Push({code});
    return EM_TRUE;
  }

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    const double x = e->clientX + 0.5, y = e->clientY + 0.5;
    switch (type) {
      case EMSCRIPTEN_EVENT_MOUSEMOVE: b.MoveTo(x, y); return EM_FALSE;
      case EMSCRIPTEN_EVENT_DBLCLICK:
        if (!OverPicture(b.picture_, x, y)) web::ToggleFullscreen();
        return EM_FALSE;
      default: break;
    }
    if (!b.config_.mute) web::UnlockAudio();
    const int bit = e->button == 0 ? 1 : e->button == 2 ? 2 : e->button == 1 ? 4 : 0;
    if (bit == 0) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // Only presses on the picture count; a release counts anywhere.
    if (down && !OverPicture(b.picture_, x, y)) return EM_FALSE;
    b.MoveTo(x, y);
    b.SetButtons(down ? b.buttons_ | bit : b.buttons_ & ~bit);
    return EM_TRUE;
  }

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    if (!b.config_.mute) web::UnlockAudio();
    const EmscriptenTouchPoint* point = nullptr;
    for (int i = 0; i < e->numTouches; ++i) {
      if (e->touches[i].isChanged) {
        point = &e->touches[i];
        break;
      }
    }
    if (point) b.MoveTo(point->clientX + 0.5, point->clientY + 0.5);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) b.SetButtons(b.buttons_ | 1);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) b.SetButtons(b.buttons_ & ~1);
    return EM_TRUE;  // no scrolling, no zoom, no mouse events made up from the touch
  }

  static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    b.Layout();
    return EM_FALSE;
  }

  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    if (b.buttons_ != 0) b.SetButtons(0);
    return EM_FALSE;
  }

  WebConfig config_;
  double start_;
  std::optional<VirtualClock> clock_;
  Machine* machine_;
  Frame frame_{PackRgbaBytes};
  Rect picture_;
  MouseQueue mouse_;
  int buttons_ = 0;
  long keysReceived_ = 0;
  bool arrived_ = false;   // input reached the machine since the last poll returned
  bool freePoll_ = false;  // the next poll returns at once
};

}  // namespace

std::unique_ptr<Backend> MakeWebBackend(WebConfig config) { return std::make_unique<WebBackend>(config); }

}  // namespace platform
