// SPDX-License-Identifier: MIT
// The window, its renderer and the shown picture (see sdl_window.h).
#include "backends/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/app_icon.h"
#include "platform/render.h"

namespace platform {

namespace {

constexpr char kTitle[] = "Quintagridell";
constexpr int kDisplayWidth = 640;  // the 4:3 shape at scale 1
constexpr int kDisplayHeight = 480;

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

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

}  // namespace

SdlWindow::SdlWindow(int scale, bool fullscreen) : scale_(std::max(scale, 1)), fullscreen_(fullscreen) {}

SdlWindow::~SdlWindow() {
  if (target_) SDL_DestroyTexture(target_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::Open() {
  if (window_) return true;
  if (openFailed_) return false;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, kTitle);
  // The click that brings the window back into focus is a click of the
  // game's (a card placed, or the beep), not swallowed by the window system.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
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
  int scale = scale_;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    while (scale > 1 && (kDisplayWidth * scale > usable.w || kDisplayHeight * scale > usable.h)) --scale;
    if (scale < scale_) {
      std::fprintf(stderr, "quintgr: --scale=%d does not fit the screen (%dx%d usable); the window is %d times 640x480\n",
                   scale_, usable.w, usable.h, scale);
    }
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const bool rendererChosen = HasEnv("SDL_RENDER_DRIVER");
  for (int attempt = 0; attempt < 2 && !renderer_; ++attempt) {
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDisplayWidth * scale,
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

void SdlWindow::SetTitle(const std::string& title) {
  title_ = title;
  if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

bool SdlWindow::HasFocus() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

// Whether the renderer is OpenGL done in software (llvmpipe and the like).
bool SdlWindow::SoftwareOpenGl() {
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

bool SdlWindow::OpenFailed(const std::string& why) {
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

// Where the 4:3 picture stands in the renderer's output, in output pixels.
Rect SdlWindow::OutputPicture() const {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  return PictureRect(ow, oh);
}

void SdlWindow::PresentIfNeeded(const Machine& m, bool blink) {
  if (window_ && frame_.Stale(m, blink)) Present(m, blink);
}

void SdlWindow::Present(const Machine& m, bool blink) {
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
bool SdlWindow::CopySharp(const SDL_Rect& dst) {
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

void SdlWindow::TargetsReset() {
  if (target_) SDL_DestroyTexture(target_);
  target_ = nullptr;
  frame_.Invalidate();
}

void SdlWindow::ToggleFullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  frame_.Invalidate();
}

// A window position (in window coordinates) in the renderer's output.
void SdlWindow::WindowToOutput(int wx, int wy, double& ox, double& oy) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  ox = (wx + 0.5) * ow / std::max(ww, 1);
  oy = (wy + 0.5) * oh / std::max(wh, 1);
}

void SdlWindow::WindowToScreen(int wx, int wy, int& x, int& y) const {
  double ox = 0, oy = 0;
  WindowToOutput(wx, wy, ox, oy);
  OutputToScreen(OutputPicture(), ox, oy, x, y);
}

void SdlWindow::UpdateSystemCursor(int wx, int wy) {
  double ox = 0, oy = 0;
  WindowToOutput(wx, wy, ox, oy);
  const bool over = OverPicture(OutputPicture(), std::floor(ox), std::floor(oy));
  if (over != systemCursorHidden_) {
    SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
    systemCursorHidden_ = over;
  }
}

void SdlWindow::PlacePointer(int x, int y) {
  if (!HasFocus()) return;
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

}  // namespace platform
