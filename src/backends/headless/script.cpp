// SPDX-License-Identifier: MIT
// The headless input script: one event per line, parsed up front so that a
// malformed script is refused before the program starts. Key names, button
// names and event names are matched without regard to case, except that a
// single character after `key` is always taken literally. Shot names become
// file names in the dump folder, so only plain names are accepted: letters,
// digits, '_', '-' and '.', not starting with '.' and without "..".
#include "backends/headless/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>

#include "platform/keys.h"
#include "platform/render.h"
#include "platform/utf8.h"

namespace platform {

namespace {

constexpr long kMaxWaitMs = 1000000000L;

struct KeyName {
  const char* name;
  Key key;
};

// The script's names of the keys without text (Space is typed text).
// clang-format off
constexpr KeyName kKeyNames[] = {
    {"Enter", Key::Enter}, {"Esc", Key::Escape},   {"Backspace", Key::Backspace}, {"Tab", Key::Tab},
    {"Up", Key::Up},       {"Down", Key::Down},    {"Left", Key::Left},           {"Right", Key::Right},
    {"Home", Key::Home},   {"End", Key::End},      {"PgUp", Key::PageUp},         {"PgDn", Key::PageDown},
    {"Ins", Key::Insert},  {"Del", Key::Delete},   {"F1", Key::F1},               {"F2", Key::F2},
    {"F3", Key::F3},       {"F4", Key::F4},        {"F5", Key::F5},               {"F6", Key::F6},
    {"F7", Key::F7},       {"F8", Key::F8},        {"F9", Key::F9},               {"F10", Key::F10},
};
// clang-format on

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

bool ParseLong(std::string_view word, long& value) {
  if (!word.empty() && word.front() == '+') {
    word.remove_prefix(1);
    if (!word.empty() && word.front() == '-') return false;
  }
  if (word.empty()) return false;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size();
}

std::string Quoted(std::string_view s) {
  std::string quoted(1, '"');
  quoted += s;
  quoted += '"';
  return quoted;
}

std::string DescribeChar(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

class LineParser {
 public:
  LineParser(int line, std::vector<ScriptEvent>& events) : line_(line), events_(events) {}

  // Empty on success, otherwise what is wrong with the line.
  std::string Parse(std::string_view text) {
    std::size_t cut = 0;
    while (cut < text.size() && !IsBlank(text[cut])) ++cut;
    std::string_view verb = text.substr(0, cut);
    std::string_view rest = cut < text.size() ? text.substr(cut + 1) : std::string_view{};
    if (SameWord(verb, "type")) return Type(rest);
    std::vector<std::string_view> args = Words(rest);
    if (SameWord(verb, "key")) return Key(args);
    if (SameWord(verb, "move")) return Move(args);
    if (SameWord(verb, "down")) return Button(ScriptEvent::Down, "down", args);
    if (SameWord(verb, "up")) return Button(ScriptEvent::Up, "up", args);
    if (SameWord(verb, "click")) return Click(args);
    if (SameWord(verb, "wait")) return Wait(args);
    if (SameWord(verb, "shot")) return Shot(args);
    return "unknown event " + Quoted(verb);
  }

 private:
  ScriptEvent& Add(ScriptEvent::Kind kind) {
    ScriptEvent e{};
    e.kind = kind;
    e.line = line_;
    events_.push_back(std::move(e));
    return events_.back();
  }

  std::string Key(const std::vector<std::string_view>& args) {
    if (args.size() != 1) return args.empty() ? "key needs a key name" : "key takes one key name";
    std::string_view name = args[0];
    if (name.size() == 1) {
      unsigned char c = static_cast<unsigned char>(name[0]);
      if (c < 33 || c > 126) return "unknown key name " + Quoted(name);
      Add(ScriptEvent::Key).codes = {c};
      return {};
    }
    if (SameWord(name, "Space")) {
      Add(ScriptEvent::Key).codes = {' '};
      return {};
    }
    for (const KeyName& k : kKeyNames) {
      if (SameWord(name, k.name)) {
        const std::vector<std::uint8_t> codes = KeyCodes(k.key);
        Add(ScriptEvent::Key).codes.assign(codes.begin(), codes.end());
        return {};
      }
    }
    return "unknown key name " + Quoted(name);
  }

  std::string Type(std::string_view text) {
    std::vector<unsigned char> codes;
    std::size_t i = 0;
    while (i < text.size()) {
      char32_t c = 0;
      if (!DecodeUtf8(text, i, c)) return "type text is not valid UTF-8";
      int code = (c >= 32 && c < 127) ? static_cast<int>(c) : UnicodeToCp437(c);
      if (code <= 0 || code > 255) return "type: no code page 437 character for " + DescribeChar(c);
      codes.push_back(static_cast<unsigned char>(code));
    }
    if (!codes.empty()) Add(ScriptEvent::Type).codes = std::move(codes);
    return {};
  }

  std::string Point(const char* verb, std::string_view xs, std::string_view ys, int& x, int& y) {
    long lx = 0, ly = 0;
    if (!ParseLong(xs, lx) || lx < INT_MIN || lx > INT_MAX) return std::string(verb) + ": bad X " + Quoted(xs);
    if (!ParseLong(ys, ly) || ly < INT_MIN || ly > INT_MAX) return std::string(verb) + ": bad Y " + Quoted(ys);
    x = static_cast<int>(lx);
    y = static_cast<int>(ly);
    return {};
  }

  std::string Move(const std::vector<std::string_view>& args) {
    if (args.size() != 2) return "move needs X and Y";
    int x = 0, y = 0;
    if (std::string e = Point("move", args[0], args[1], x, y); !e.empty()) return e;
    ScriptEvent& ev = Add(ScriptEvent::Move);
    ev.x = x;
    ev.y = y;
    return {};
  }

  static int ButtonMask(std::string_view name) {
    if (SameWord(name, "left")) return 1;
    if (SameWord(name, "right")) return 2;
    if (SameWord(name, "both")) return 3;
    return 0;
  }

  std::string Button(ScriptEvent::Kind kind, const char* verb, const std::vector<std::string_view>& args) {
    if (args.size() != 1) return std::string(verb) + " needs one button: left, right or both";
    int mask = ButtonMask(args[0]);
    if (mask == 0) return std::string(verb) + ": unknown button " + Quoted(args[0]);
    Add(kind).buttons = mask;
    return {};
  }

  std::string Click(const std::vector<std::string_view>& args) {
    if (args.size() != 2 && args.size() != 3) return "click needs X and Y and at most a button";
    int x = 0, y = 0;
    if (std::string e = Point("click", args[0], args[1], x, y); !e.empty()) return e;
    int mask = args.size() == 3 ? ButtonMask(args[2]) : 1;
    if (mask == 0) return "click: unknown button " + Quoted(args[2]);
    ScriptEvent& move = Add(ScriptEvent::Move);
    move.x = x;
    move.y = y;
    Add(ScriptEvent::Down).buttons = mask;
    Add(ScriptEvent::Up).buttons = mask;
    return {};
  }

  std::string Wait(const std::vector<std::string_view>& args) {
    if (args.size() != 1) return "wait needs a number of milliseconds";
    long ms = 0;
    if (!ParseLong(args[0], ms) || ms < 0 || ms > kMaxWaitMs) {
      return "wait: bad milliseconds " + Quoted(args[0]) + " (0 to 1000000000)";
    }
    Add(ScriptEvent::Wait).ms = ms;
    return {};
  }

  std::string Shot(const std::vector<std::string_view>& args) {
    if (args.size() != 1) return "shot needs one name";
    std::string_view name = args[0];
    bool plain = std::all_of(name.begin(), name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
    if (!plain || name.front() == '.' || name.find("..") != std::string_view::npos) {
      return "shot: bad name " + Quoted(name) + " (letters, digits, '_', '-' and '.' only, not starting with '.')";
    }
    Add(ScriptEvent::Shot).name = std::string(name);
    return {};
  }

  int line_;
  std::vector<ScriptEvent>& events_;
};

}  // namespace

bool ParseScript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error) {
  std::vector<ScriptEvent> parsed;
  int line = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    ++line;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view s = text.substr(pos, end - pos);
    pos = end + 1;
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    if (!s.empty() && s.front() == '#') continue;
    if (std::all_of(s.begin(), s.end(), IsBlank)) continue;
    std::string_view head = s;
    while (!head.empty() && IsBlank(head.front())) head.remove_prefix(1);
    // Trailing blanks are invisible in an editor; only `type` keeps them.
    if (!(head.size() >= 4 && SameWord(head.substr(0, 4), "type") && (head.size() == 4 || IsBlank(head[4])))) {
      while (!head.empty() && IsBlank(head.back())) head.remove_suffix(1);
    }
    std::string what = LineParser(line, parsed).Parse(head);
    if (!what.empty()) {
      error = "script:" + std::to_string(line) + ": " + what;
      return false;
    }
  }
  events.insert(events.end(), std::make_move_iterator(parsed.begin()), std::make_move_iterator(parsed.end()));
  return true;
}

}  // namespace platform
