// SPDX-License-Identifier: MIT
// The analog clock beside the title box, and the click wait that runs it.
#pragma once

#include <cstdint>

namespace quintgr {

constexpr double kAspectFactor = 0.7291666;
constexpr std::uint8_t kNoKey = 255;

struct HandTip {
  int dx = 1000, dy = 1000;
};

extern int ClockCentreX, ClockCentreY, ClockRadius;
extern int FaceColour, SecondHandColour;
extern unsigned LastSecond, LastMinute;
extern HandTip SecondHandTip, MinuteHandTip, HourHandTip;

void InitClock();
void StartClock(int x, int y, int radius, int faceColour, int secondHandColour, bool minuteMarks);
void UpdateClock(bool force);
void DrawHand(double position, int length, int colour, HandTip& tip);
void FillDisc(int x, int y, int r);
long RoundHalfAway(double v);

void ClickWait(int& pointerX, int& pointerY, int& leftButton, int& rightButton, std::uint8_t& lastKey);

}  // namespace quintgr
