// SPDX-License-Identifier: MIT
// The graphics library as the game calls it: EGA 640x350, 16 colours, two
// pages. Names follow the old library so the game reads like its design.
// Every operation clips to the screen; none writes outside the pages.
// Before InitGraph has entered the mode, every drawing operation ends the
// program with "BGI Error: Graphics not initialized (use InitGraph)", code 1.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

constexpr int EGA = 3;
constexpr int EGAHi = 1;

constexpr int SolidFill = 1;

constexpr int LeftText = 0;
constexpr int CenterText = 1;
constexpr int RightText = 2;
constexpr int BottomText = 0;
constexpr int TopText = 2;

constexpr int CopyPut = 0;
constexpr int XORPut = 1;

// The display driver is part of the program; registering it always works.
int RegisterBGIdriver();
// Enters 640x350x16 with both pages cleared and the default settings; if no
// display can be had, leaves the mode unentered.
void InitGraph(int& driver, int& mode, std::string_view driverPath);
void CloseGraph();
void RestoreCrtMode();
void SetGraphMode(int mode);  // back to graphics; the drawing settings are reset

void SetActivePage(int page);
void SetVisualPage(int page);
int GetMaxX();
int GetMaxY();

void SetBkColor(int color);
void ClearDevice();
void SetColor(int color);
int GetColor();
void SetFillStyle(int pattern, int color);
void SetTextJustify(int horizontal, int vertical);

void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);
void Bar(int x1, int y1, int x2, int y2);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void OutTextXY(int x, int y, std::string_view text);  // 8x8 font, code page 437

// Picture records in the planar layout of picture.h.
unsigned ImageSize(int x1, int y1, int x2, int y2);
// Captures the rectangle of the active page into buffer, which must hold
// ImageSize bytes; a smaller buffer gets nothing.
void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
// Draws a picture record with its top-left corner at (x, y), op CopyPut or
// XORPut. Reads nothing beyond the record; a record too short for its own
// header draws nothing.
void PutImage(int x, int y, std::span<const std::uint8_t> picture, int op);
