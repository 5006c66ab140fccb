// SPDX-License-Identifier: MIT
// The window's keyboard, mouse and window events (see sdl_input.h).
#include "backends/sdl/sdl_input.h"

#include "platform/dos.h"

namespace platform {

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

void SdlInput::Handle(Machine& m, const SDL_Event& e) {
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
          window_.Invalidate();  // exposed, resized, shown...
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      window_.TargetsReset();
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = e.key.keysym;
      if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT)) {
        if (!e.key.repeat) window_.ToggleFullscreen();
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
      window_.UpdateSystemCursor(e.motion.x, e.motion.y);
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

void SdlInput::Push(Machine& m, const std::vector<std::uint8_t>& codes) {
  if (PushKey(m, codes)) loop_.Arrived();
}

void SdlInput::QueueMove(Machine& m, int wx, int wy) {
  int x = 0, y = 0;
  window_.WindowToScreen(wx, wy, x, y);
  loop_.Move(m, x, y);
}

}  // namespace platform
