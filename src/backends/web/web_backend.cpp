// SPDX-License-Identifier: MIT
// The browser backend: shows the emulated machine on the page's canvas,
// feeds it the page's keyboard, mouse and touch events, and plays the
// speaker through Web Audio.
//
// Picture: the 640x350 frame (present.h, as in the window, with the text
// cursor and the mouse arrow) goes to a canvas of that size; the canvas is
// placed on the 4:3 rectangle of the page's room for it (#stage, above or
// beside the page's controls), centred on black, and the browser scales it
// with sharp pixels. The browser's pointer is hidden over
// it.
//
// Input: a key with text gives its characters in code page 437, the keys
// without text their BIOS codes (host_input.h); keys with Ctrl or Meta are
// left to the browser, and so are keys typed into the page's own fields and
// controls, which hand the game theirs through qg_page_key. Pointer events
// (one action per tap) are mapped from the window to the picture as in the
// window; a touch is the left button, and after a touch the arrow is left
// out until a mouse moves. Alt+Enter, or a double click beside the picture,
// toggles full screen; only the picture's own room (#stage) counts, so that
// two quick taps on the page's buttons never do. The game takes keys only
// while the picture has the focus, and never Tab, which moves the focus
// between the picture and the page's controls. Events arrive in handlers while the program waits and
// go straight into the machine (the mouse through its queue), then wake the
// wait. The page is told when the program reads a line (a name) or waits
// for a yes/no answer, for its phone controls.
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
#include "backends/shared/wait_loop.h"
#include "backends/web/web_page.h"
#include "platform/dos.h"
#include "platform/utf8.h"

namespace platform {

namespace {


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
  std::size_t at = 0;
  char32_t c = 0;
  return DecodeUtf8(key, at, c) && at == key.size();
}

class WebBackend;
WebBackend* Instance = nullptr;  // the backend the page's exported calls reach
bool QuitAsked = false;          // the page has asked for a new run: this one ends at its next wait

class WebBackend final : public Backend, private WaitPrimitives {
 public:
  explicit WebBackend(WebConfig config) : config_(config), start_(emscripten_get_now()), machine_(&TheMachine()) {
    if (config_.clock) {
      clock_.emplace(*config_.clock);
      loop_.UseVirtualClock(&*clock_);
    }
    const char* doc = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_keydown_callback(doc, this, true, &WebBackend::OnKey);
    emscripten_set_dblclick_callback("#stage", this, true, &WebBackend::OnDoubleClick);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::OnResize);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::OnBlur);
    Instance = this;
    web::ListenToPointer(true);
    web::ListenForAudioUnlock(config_.mute);
    Layout();
    web::ReportState(false, 0);
  }

  // At the end of the program: the page shows the last screen (a message
  // written just before the end included) and hears no more events.
  ~WebBackend() override {
    emscripten_html5_remove_all_event_listeners();
    web::ClosePage();
    Instance = nullptr;
    web::ShowPixels(frame_.Compose(*machine_, false).data());
    web::ReportState(false, keysReceived_);
    web::ReportAsking(0);
  }

  // A key of the page's own controls, by its key name ("a", "Enter").
  void PageKey(std::string_view key) { TakeKey(key); }


  // A pointer event: position in the window, the buttons held (1 left,
  // 2 right, 4 middle, as the page's events count them, the same bits as
  // kLeftButtonBit...), whether it is a press on the picture, and whether it
  // comes from a touch or a pen.
  void Pointer(bool pressOnPicture, double clientX, double clientY, int buttons, bool touch) {
    if (touch != arrowHidden_) {
      arrowHidden_ = touch;
      frame_.HideArrow(touch);
      frame_.Invalidate();
      Arrived();
    }
    const double x = clientX + 0.5, y = clientY + 0.5;
    // Only presses on the picture count; a release counts anywhere.
    const int held = buttons & (kLeftButtonBit | kRightButtonBit | kMiddleButtonBit);
    const int was = loop_.ButtonsHeld();
    const int mask = pressOnPicture || OverPicture(picture_, x, y) ? held : (was & held);
    // A touch that is lifted is only a release; it moves nothing.
    if (!touch || mask != 0 || was != 0) MoveTo(x, y);
    if (mask != was) SetButtons(mask);
  }

  void AwaitingAnswer(bool waiting) override {
    answering_ = waiting;
    Tell(waiting ? kAskingAnswer : kAskingNothing);
  }

  bool OpenDisplay(Machine&) override { return true; }

  void Input(Machine& m, Request why) override {
    Tell(why == Request::LineInput ? kAskingLine : answering_ ? kAskingAnswer : kAskingNothing);
    loop_.Input(m, why);
  }

  void Sleep(Machine& m, int ms) override { loop_.Sleep(m, ms); }

  std::int64_t NowMs() override { return clock_ ? clock_->NowMs() : RealMs(); }

  DateTime Now() override { return clock_ ? clock_->Now() : LocalDateTime(); }

  // Muted (?mute or the page's sound control), the page plays nothing.
  void Tone(int hz) override { web::Tone(hz); }

  void Bell() override { web::Bell(); }

  void SetTitle(const std::string& title) override { web::SetTitle(title); }

  void News(std::string_view kind, const std::string& text) override { web::News(kind, text); }

 private:
  std::int64_t RealMs() const { return static_cast<std::int64_t>(emscripten_get_now() - start_); }

  std::int64_t WaitClockMs() override { return RealMs(); }

  // Waits for an event or until deadline (real ms; -1 for none), waking also
  // for the cursor blink; the page's handlers run meanwhile.
  void WaitOnce(Machine& m, std::int64_t deadline) override {
    if (QuitAsked) Halt(0);
    const std::int64_t now = RealMs();
    std::int64_t due = deadline;
    if (m.mode == ScreenMode::Text) {
      const std::int64_t blink = (now / kCursorBlinkMs + 1) * kCursorBlinkMs;
      if (due < 0 || blink < due) due = blink;
    }
    if (due >= 0 && due <= now) return;
    web::Wait(due < 0 ? -1.0 : static_cast<double>(due - now));
    if (QuitAsked) Halt(0);
  }

  void PresentIfNeeded(Machine& m) override {
    const bool blink = CursorBlinkOn(RealMs());
    if (!frame_.Stale(m, blink)) return;
    web::ShowPixels(frame_.Compose(m, blink).data());
  }

  static constexpr int kAskingNothing = 0, kAskingLine = 1, kAskingAnswer = 2;

  // Tells the page what the program asks for, when that changes.
  void Tell(int asking) {
    if (asking == told_) return;
    told_ = asking;
    web::ReportAsking(asking);
  }

  void Layout() {
    int x = 0, y = 0, w = 0, h = 0;
    web::StageRect(x, y, w, h);
    picture_ = PictureRect(w, h);
    picture_.x += x;
    picture_.y += y;
    web::PlaceCanvas(picture_.x, picture_.y, picture_.w, picture_.h);
  }

  void WaitingForKey(bool waiting) override { web::ReportState(waiting, keysReceived_); }

  // Something arrived for a program that waits.
  void Arrived() {
    loop_.Arrived();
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
    if (loop_.Move(*machine_, x, y)) Arrived();
  }

  void SetButtons(int mask) {
    if (!machine_ || !machine_->mouse.installed) return;
    if (loop_.Buttons(*machine_, mask)) Arrived();
    web::Wake();
  }

  // --- Event handlers (they run while the program waits) --------------------

  // A key press by its key value; whether the game took it.
  bool TakeKey(std::string_view key) {
    if (const std::optional<HostKey> k = KeyNamed(key)) {
      Push(KeyCodes(*k));
      return true;
    }
    if (!OneCharacter(key)) return false;  // Shift, Dead, Unidentified...
    for (std::uint8_t code : TextCodes(key)) Push({code});
    return true;
  }

  static EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    const std::string_view key(e->key, strnlen(e->key, sizeof e->key));
    // Ctrl and Meta keys are the browser's; Ctrl with Alt is AltGr, which types.
    if ((e->ctrlKey && !e->altKey) || e->metaKey) return EM_FALSE;
    // Keys typed into the page's name field or controls are theirs.
    if (web::TypingInPage()) return EM_FALSE;
    if (key == "Tab") return EM_FALSE;
    if (key == "Enter" && e->altKey) {
      if (!e->repeat) web::ToggleFullscreen();
      return EM_TRUE;
    }
    if (!b.TakeKey(key)) return EM_FALSE;
    // Function keys keep what the browser does with them (F5 reloads).
    const std::optional<HostKey> k = KeyNamed(key);
    return k && *k >= HostKey::F1 ? EM_FALSE : EM_TRUE;
  }

  static EM_BOOL OnDoubleClick(int, const EmscriptenMouseEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    // Relative to the stage, as the picture's place is.
    if (!OverPicture(b.picture_, e->targetX + 0.5, e->targetY + 0.5)) web::ToggleFullscreen();
    return EM_FALSE;
  }

  static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    b.Layout();
    return EM_FALSE;
  }

  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    if (b.loop_.ButtonsHeld() != 0) b.SetButtons(0);
    return EM_FALSE;
  }

  WebConfig config_;
  double start_;
  std::optional<VirtualClock> clock_;
  Machine* machine_;
  Frame frame_{PackRgbaBytes};
  Rect picture_;
  long keysReceived_ = 0;
  bool arrowHidden_ = false;
  bool answering_ = false;  // the program waits for a yes/no answer
  int told_ = -1;           // what the page was last told the program asks for
  WaitLoop loop_{*this};
};

}  // namespace

extern "C" {

// The page's own controls type a key (web/phone.js).
EMSCRIPTEN_KEEPALIVE void qg_page_key(const char* key) {
  if (Instance && key) Instance->PageKey(key);
}

// The page starts another run (web/loader.js): this one ends.
EMSCRIPTEN_KEEPALIVE void qg_page_quit() {
  QuitAsked = true;
  web::Wake();
}

// The page's pointer events (web/page_lib.js), in CSS pixels from the
// corner of the stage: pressOnPicture is 1 for a press on the canvas, 0 for
// releases and moves anywhere.
EMSCRIPTEN_KEEPALIVE void qg_pointer(int pressOnPicture, double clientX, double clientY, int buttons, int touch) {
  if (Instance) Instance->Pointer(pressOnPicture != 0, clientX, clientY, buttons, touch != 0);
}

}  // extern "C"

std::unique_ptr<Backend> MakeWebBackend(WebConfig config) { return std::make_unique<WebBackend>(config); }

}  // namespace platform
