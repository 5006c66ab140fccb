// SPDX-License-Identifier: MIT
// The text console, keyboard and speaker as the game calls them: an 80x25
// colour text screen with line input, key reads that give an extended key as
// 0 followed by its second code, and tone/delay.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void TextColor(int color);
void TextBackground(int color);
void ClrScr();
void GotoXY(int column, int row);
int WhereX();
int WhereY();

// Writes at the cursor in the current colours, wrapping at column 80 and
// scrolling at the bottom; CR, LF, BS handled as on a console; code 7 rings
// the bell (on the graphics screen too) and is not shown.
void Write(std::string_view text);
void Write(char c);
void WriteInt(long value, int width = 0);  // right-aligned, left-padded with spaces
void WriteLn(std::string_view text = {});

// Console line input: echo, Backspace deletes one, Escape clears the line,
// Enter ends it (the cursor goes to the next line), at most 126 characters,
// other control keys ignored.
std::string ReadLn();

bool KeyPressed();
std::uint8_t ReadKey();

// The program now waits for a yes/no answer (true), or no longer (false).
// Nothing a DOS program did: it only lets the host offer answer buttons
// outside the picture (the page does on a touch screen). Changes nothing the
// program sees.
void AwaitingAnswer(bool waiting);

void Sound(int hz);
void NoSound();
void Delay(int ms);
