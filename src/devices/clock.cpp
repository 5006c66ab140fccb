// SPDX-License-Identifier: MIT
// The analog clock beside the title box and the click wait that runs it.
//
// The clock has no timer: the board screen draws it whole (StartClock) and
// every pass of the click wait brings it up to the time of day
// (UpdateClock). A pass draws only when the second or the minute differs
// from the last drawn ones. Hands are erased by redrawing their old line in
// the face colour; the minute and hour hands are redrawn while the second
// hand (or, for the hour hand, the minute hand) is within 8 dial units of
// them, so the erased second hand does not leave gaps in them for long. The
// windows are plain comparisons on 0..59 with no wrap-around, as in the
// original.
//
// Vertical lengths are the horizontal ones times kAspectFactor, for the
// non-square pixels of the 640x350 screen.
#include "devices/clock.h"

#include <cmath>
#include <numbers>

#include "devices/mouse.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"

namespace quintgr {

int ClockCentreX = 0, ClockCentreY = 0, ClockRadius = -1;
int FaceColour = 0, SecondHandColour = 0;
unsigned LastSecond = 0, LastMinute = 0;
HandTip SecondHandTip, MinuteHandTip, HourHandTip;

namespace {

constexpr double kDialUnit = std::numbers::pi / 30;

int Trunc(double v) { return static_cast<int>(v); }

int RoundInt(double v) { return static_cast<int>(RoundHalfAway(v)); }

// 16-bit arithmetic of the disc walk.
std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }

void DiscSpans(int cx, int cy, int x, int y) {
  const int a = Trunc(x * kAspectFactor);
  const int b = Trunc(y * kAspectFactor);
  Line(cx - x, cy + b, cx + x, cy + b);
  Line(cx - y, cy + a, cx + y, cy + a);
  Line(cx - y, cy - a, cx + y, cy - a);
  Line(cx - x, cy - b, cx + x, cy - b);
}

}  // namespace

long RoundHalfAway(double v) { return std::lround(v); }

void InitClock() {
  ClockRadius = -1;
  SecondHandTip = HandTip{};
  MinuteHandTip = HandTip{};
  HourHandTip = HandTip{};
}

void FillDisc(int cx, int cy, int r) {
  std::int16_t x = 0;
  std::int16_t y = I16(r);
  std::int16_t d = I16(3 - 2 * r);
  while (x < y) {
    DiscSpans(cx, cy, x, y);
    if (d < 0) {
      d = I16(d + 4 * x + 6);
    } else {
      d = I16(d + 4 * (x - y) + 10);
      y = I16(y - 1);
    }
    x = I16(x + 1);
  }
  if (x == y) DiscSpans(cx, cy, x, y);
}

void StartClock(int x, int y, int radius, int faceColour, int secondHandColour, bool minuteMarks) {
  ClockCentreX = x;
  ClockCentreY = y;
  ClockRadius = radius;
  FaceColour = faceColour;
  SecondHandColour = secondHandColour;

  const int c = GetColor();
  SetColor(faceColour);
  FillDisc(x, y, radius);
  SetColor(c);

  // One quarter, 3 to 6 o'clock, mirrored into the other three.
  double alpha = 0;
  for (int i = 0; i <= 15; ++i) {
    double f = 0.95;
    bool draw = minuteMarks;
    if (i % 10 == 0) {
      f = 0.9;
      draw = true;
    } else if (i % 5 == 0) {
      f = 0.85;
      draw = true;
    }
    if (draw) {
      const double len = radius * f;
      const double cs = std::cos(alpha);
      const double sn = std::sin(alpha) * kAspectFactor;
      const int ox = RoundInt(radius * cs), oy = RoundInt(radius * sn);
      const int ix = RoundInt(len * cs), iy = RoundInt(len * sn);
      Line(x + ox, y + oy, x + ix, y + iy);
      Line(x + ox, y - oy, x + ix, y - iy);
      Line(x - ox, y + oy, x - ix, y + iy);
      Line(x - ox, y - oy, x - ix, y - iy);
    }
    alpha += kDialUnit;
  }

  UpdateClock(true);
}

void DrawHand(double position, int length, int colour, HandTip& tip) {
  if (tip.dx < 1000 && tip.dy < 1000) {
    SetColor(FaceColour);
    Line(ClockCentreX, ClockCentreY, ClockCentreX + tip.dx, ClockCentreY + tip.dy);
  }
  const double theta = position * kDialUnit - std::numbers::pi / 2;
  tip.dx = RoundInt(length * std::cos(theta));
  tip.dy = RoundInt(length * kAspectFactor * std::sin(theta));
  SetColor(colour);
  Line(ClockCentreX, ClockCentreY, ClockCentreX + tip.dx, ClockCentreY + tip.dy);
}

void UpdateClock(bool force) {
  if (ClockRadius == -1) return;
  const DosTime now = GetTime();
  int hour = now.hour;
  const int minute = now.minute;
  const int second = now.second;
  if (!force && static_cast<unsigned>(second) == LastSecond && static_cast<unsigned>(minute) == LastMinute) {
    return;
  }
  const int c = GetColor();

  LastSecond = static_cast<unsigned>(second);
  const int len = RoundInt(ClockRadius * 0.8);
  DrawHand(second, len, SecondHandColour, SecondHandTip);

  if (force || (minute - 8 < second && second < minute + 8) || second == 0) {
    LastMinute = static_cast<unsigned>(minute);
    DrawHand(minute, len, c, MinuteHandTip);
  }

  if (hour >= 12) hour -= 12;
  const double h = hour * 5 + minute / 12.0;
  const int t = Trunc(h);
  if (force || (t - 8 < second && second < t + 8) || (t - 8 < minute && minute < t + 8)) {
    DrawHand(h, RoundInt(ClockRadius * 0.5), c, HourHandTip);
  }

  SetColor(c);
}

void ClickWait(int& pointerX, int& pointerY, int& leftButton, int& rightButton, std::uint8_t& lastKey) {
  Delay(200);
  ShowPointer();
  SetColor(1);
  // The flags start up, so a third button on the first query reads as none.
  int x = 0, y = 0, left = 0, right = 0;
  do {
    MouseStatus(x, y, left, right);
    UpdateClock(false);
  } while (left != 1 && right != 1 && !KeyPressed());
  pointerX = x;
  pointerY = y;
  leftButton = left;
  rightButton = right;
  HidePointer();
  lastKey = KeyPressed() ? ReadKey() : kNoKey;
  // An extended key gives its second code; after an ordinary key the next
  // queued key, if any, takes its place.
  if (KeyPressed()) lastKey = ReadKey();
}

}  // namespace quintgr
