// SPDX-License-Identifier: MIT
// The SDL2 window: opens it, shows the machine's picture in it, and maps
// positions between the window and the 640x350 screen.
//
// Picture: the screen (graphics page or text screen) is shown at the 4:3
// shape an EGA monitor gave it, centred with black bars, with sharp pixels.
// Below twice the height it is scaled nearest-neighbour; from there on, with
// a graphics card, it is first blown up by whole factors and then smoothed
// down to the final size, which keeps every pixel sharp without uneven rows.
// OpenGL that runs on the processor (llvmpipe in a virtual X server) gives
// way to SDL's software renderer, which costs far less. The mouse pointer
// and the blinking text cursor are drawn into the shown frame only, never
// into the machine's pages. A frame is presented only when something shown
// has changed.
#pragma once

#include <SDL.h>

#include <string>

#include "backends/shared/present.h"
#include "platform/machine.h"

namespace platform {

class SdlWindow {
 public:
  SdlWindow(int scale, bool fullscreen);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window at the first call. False when none can be opened (the
  // reason goes to standard error, once; later calls fail at once).
  bool Open();
  bool HasFocus() const;
  // The window's title (UTF-8), kept for a window not yet open.
  void SetTitle(const std::string& title);

  // Shows the machine's picture if something shown changed (blink: whether
  // the text cursor is on).
  void PresentIfNeeded(const Machine& m, bool blink);
  // The window was exposed, resized or shown: the next present draws.
  void Invalidate() { frame_.Invalidate(); }
  // The renderer lost its textures (a device or target reset).
  void TargetsReset();
  void ToggleFullscreen();

  // The screen pixel under a window position (clamped to the picture).
  void WindowToScreen(int wx, int wy, int& x, int& y) const;
  // Hides the system pointer over the picture, where the driver's arrow (or
  // none) stands, and shows it over the bars.
  void UpdateSystemCursor(int wx, int wy);
  // Moves the system pointer over the screen pixel (x, y), when the window
  // has the focus (the driver's position was set by the program).
  void PlacePointer(int x, int y);

 private:
  bool SoftwareOpenGl();
  bool OpenFailed(const std::string& why);
  void Present(const Machine& m, bool blink);
  bool CopySharp(const SDL_Rect& dst);
  Rect OutputPicture() const;
  void WindowToOutput(int wx, int wy, double& ox, double& oy) const;

  const int scale_;
  const bool fullscreen_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* target_ = nullptr;  // the whole-factor blow-up
  int targetW_ = 0, targetH_ = 0;
  std::string title_ = "Quintagridell";
  bool openFailed_ = false;
  bool accelerated_ = false;
  bool sharpFailed_ = false;
  bool systemCursorHidden_ = false;
  Frame frame_{PackArgb};
};

}  // namespace platform
