// SPDX-License-Identifier: MIT
// The text console, keyboard and speaker over the emulated machine.
//
// The console behaves like the old CRT unit: the cursor wraps to the next
// row as soon as column 80 is written (not deferred), so an 80-character row
// followed by a line end leaves an empty row, and a line end or a wrap below
// row 25 scrolls the screen up by one row. Console output always lands on the
// text screen, also while the graphics screen is shown; only the bell is
// heard there. Every key read goes through the backend first, so a script
// player can feed its events and a window can show the picture.
#include "platform/crt.h"

#include <algorithm>
#include <string>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/machine.h"

using platform::TheBackend;
using platform::TheMachine;

namespace {

// The console's control characters as written; the keys read are in keys.h.
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::size_t kLineInputLimit = 126;

platform::TextCell& CellAt(platform::TextScreen& t, int column, int row) {
  return t.cells[static_cast<std::size_t>((row - 1) * platform::kTextColumns + (column - 1))];
}

void ScrollUp(platform::TextScreen& t) {
  std::copy(t.cells.begin() + platform::kTextColumns, t.cells.end(), t.cells.begin());
  std::fill(t.cells.end() - platform::kTextColumns, t.cells.end(), platform::TextCell{' ', t.attr});
}

void NextRow(platform::TextScreen& t) {
  if (t.row >= platform::kTextRows) {
    ScrollUp(t);
    t.row = platform::kTextRows;
  } else {
    ++t.row;
  }
}

// One character of console output, without telling the monitor.
void Put(std::uint8_t c) {
  platform::TextScreen& t = TheMachine().text;
  switch (c) {
    case kBell:
      platform::Transcript("beep");
      TheBackend().Bell();
      return;
    case kBackspace:
      if (t.column > 1) --t.column;
      return;
    case kLineFeed:
      NextRow(t);
      return;
    case kCarriageReturn:
      t.column = 1;
      return;
    default:
      CellAt(t, t.column, t.row) = platform::TextCell{c, t.attr};
      if (++t.column > platform::kTextColumns) {
        t.column = 1;
        NextRow(t);
      }
  }
}

// Takes the front key of the buffer after letting the backend deliver input.
std::uint8_t NextKey(platform::Request why) {
  platform::Machine& m = TheMachine();
  TheBackend().Input(m, why);
  // A backend returns from a key read only with a key queued, or ends the run.
  while (m.keys.empty()) TheBackend().Input(m, why);
  std::uint8_t key = m.keys.front();
  m.keys.pop_front();
  return key;
}

// Line input's erase of the last echoed character: one cell back, across a
// wrap to the end of the row above, then a blank there.
void EraseBack() {
  platform::TextScreen& t = TheMachine().text;
  if (t.column > 1) {
    --t.column;
  } else if (t.row > 1) {
    t.column = platform::kTextColumns;
    --t.row;
  } else {
    return;  // the character has scrolled off the screen
  }
  CellAt(t, t.column, t.row) = platform::TextCell{' ', t.attr};
}

}  // namespace

void TextColor(int color) {
  platform::TextScreen& t = TheMachine().text;
  t.attr = static_cast<std::uint8_t>((t.attr & 0xF0) | (color & 0x0F));
}

void TextBackground(int color) {
  platform::TextScreen& t = TheMachine().text;
  t.attr = static_cast<std::uint8_t>((t.attr & 0x0F) | ((color & 0x0F) << 4));
}

void ClrScr() {
  platform::Machine& m = TheMachine();
  m.text.cells.fill(platform::TextCell{' ', m.text.attr});
  m.text.column = 1;
  m.text.row = 1;
  m.Changed();
}

void GotoXY(int column, int row) {
  if (column < 1 || column > platform::kTextColumns || row < 1 || row > platform::kTextRows) return;
  platform::Machine& m = TheMachine();
  m.text.column = column;
  m.text.row = row;
  m.Changed();
}

int WhereX() { return TheMachine().text.column; }
int WhereY() { return TheMachine().text.row; }

void Write(std::string_view text) {
  for (char c : text) Put(static_cast<std::uint8_t>(c));
  TheMachine().Changed();
}

void Write(char c) {
  Put(static_cast<std::uint8_t>(c));
  TheMachine().Changed();
}

void WriteInt(long value, int width) { Write(Str(value, width)); }

void WriteLn(std::string_view text) {
  for (char c : text) Put(static_cast<std::uint8_t>(c));
  Put(kCarriageReturn);
  Put(kLineFeed);
  TheMachine().Changed();
}

std::string ReadLn() {
  std::string line;
  for (;;) {
    std::uint8_t key = NextKey(platform::Request::LineInput);
    if (key == 0) {
      NextKey(platform::Request::LineInput);  // the second code of an extended key
      continue;
    }
    if (key == platform::keycode::kEnter) {
      Put(kCarriageReturn);
      Put(kLineFeed);
      TheMachine().Changed();
      return line;
    }
    if (key == platform::keycode::kBackspace || key == platform::keycode::kEscape) {
      std::size_t count = key == platform::keycode::kBackspace ? std::min<std::size_t>(line.size(), 1) : line.size();
      for (std::size_t i = 0; i < count; ++i) {
        EraseBack();
        line.pop_back();
      }
      if (count > 0) TheMachine().Changed();
      continue;
    }
    if (key < 32 || key == 127 || line.size() >= kLineInputLimit) continue;
    line.push_back(static_cast<char>(key));
    Put(key);
    TheMachine().Changed();
  }
}

bool KeyPressed() {
  platform::Machine& m = TheMachine();
  TheBackend().Input(m, platform::Request::KeyPoll);
  return !m.keys.empty();
}

std::uint8_t ReadKey() { return NextKey(platform::Request::KeyRead); }

void AwaitingAnswer(bool waiting) { TheBackend().AwaitingAnswer(waiting); }

void Sound(int hz) {
  NoSound();
  if (hz <= 0) return;  // no tone has a frequency of zero or less
  platform::Machine& m = TheMachine();
  m.toneHz = hz;
  m.toneStartMs = TheBackend().NowMs();
  TheBackend().Tone(hz);
}

void NoSound() {
  platform::Machine& m = TheMachine();
  if (m.toneHz == 0) return;
  std::int64_t elapsed = TheBackend().NowMs() - m.toneStartMs;
  platform::Transcript("tone " + std::to_string(m.toneHz) + " " + std::to_string(elapsed));
  TheBackend().Tone(0);
  m.toneHz = 0;
}

void Delay(int ms) {
  if (ms <= 0) return;
  TheBackend().Sleep(TheMachine(), ms);
}
