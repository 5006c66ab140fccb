// SPDX-License-Identifier: MIT
// Game codes; the layout is in game_code.h.
#include "game/game_code.h"

#include <vector>

#include "game/hands.h"

namespace quintgr {

namespace {

// Version 2 is version 1 with the first spare bit of the header set: the
// player asked for hints. A game without hints keeps its version-1 code.
constexpr int kVersion = 1;
constexpr int kHintedVersion = 2;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Far beyond the longest code (a 255-byte name and every field): a text
// longer than this is refused before any work.
constexpr std::size_t kLongestCode = 512;

std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

class BitWriter {
 public:
  void Put(std::uint32_t value, int bits) {
    for (int k = bits - 1; k >= 0; --k) {
      if (used_ == 0) bytes_.push_back(0);
      if ((value >> k) & 1u) bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (0x80u >> used_));
      used_ = (used_ + 1) % 8;
    }
  }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  int used_ = 0;
};

class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t size) : data_(data), bits_(size * 8) {}
  // False once the bits have run out.
  bool Get(int bits, std::uint32_t& value) {
    if (at_ + static_cast<std::size_t>(bits) > bits_) return false;
    value = 0;
    for (int k = 0; k < bits; ++k, ++at_) value = value << 1 | ((data_[at_ / 8] >> (7 - at_ % 8)) & 1u);
    return true;
  }
  std::size_t BitsLeft() const { return bits_ - at_; }

 private:
  const std::uint8_t* data_;
  std::size_t bits_;
  std::size_t at_ = 0;
};

int AlphabetValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

std::string ToText(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::uint8_t b : bytes) {
    acc = acc << 8 | b;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      text += kAlphabet[(acc >> bits) & 63u];
    }
  }
  if (bits > 0) text += kAlphabet[(acc << (6 - bits)) & 63u];
  return text;
}

// The bytes, or false for a character outside the alphabet, a length no
// byte string has, or fill bits that are not zero.
bool FromText(std::string_view text, std::vector<std::uint8_t>& bytes, std::string& error) {
  if (text.size() % 4 == 1) {
    error = "it has a character too many or too few";
    return false;
  }
  std::uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    const int v = AlphabetValue(c);
    if (v < 0) {
      error = "it may only hold letters, digits, - and _";
      return false;
    }
    acc = (acc << 6 | static_cast<std::uint32_t>(v)) & 0xFFFFu;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(acc >> bits));
    }
  }
  if ((acc & ((1u << bits) - 1u)) != 0) {
    error = "its last character is mistyped";
    return false;
  }
  return true;
}

}  // namespace

std::string EncodeGameCode(const PlayerGame& game) {
  const bool dealt = game.deal > 0;
  const bool builtIn = game.table == kBuiltInScoreTable;
  BitWriter w;
  w.Put(game.player.hinted ? kHintedVersion : kVersion, 8);
  w.Put(dealt, 1);
  w.Put(builtIn, 1);
  w.Put(static_cast<std::uint32_t>(game.player.kind), 3);
  w.Put(game.player.hinted ? 4 : 0, 3);
  if (dealt) {
    w.Put(static_cast<std::uint32_t>(game.deal), 31);
  } else {
    for (CardCode c : game.cards) w.Put(static_cast<std::uint32_t>(ImageIndexOf(c) - 1), 6);
  }
  if (!builtIn) {
    for (std::size_t i = 0; i < 9; ++i) w.Put(game.table[i], 8);
  }
  for (std::uint8_t cell : game.player.cells) w.Put(cell, 5);
  const std::size_t length = std::min(game.player.name.size(), kRecordedNameLimit);
  w.Put(static_cast<std::uint32_t>(length), 8);
  for (std::size_t i = 0; i < length; ++i) w.Put(static_cast<std::uint8_t>(game.player.name[i]), 8);
  std::vector<std::uint8_t>& bytes = w.Bytes();
  const std::uint32_t crc = Crc32(bytes);
  for (int k = 3; k >= 0; --k) bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
  return ToText(bytes);
}

bool DecodeGameCode(std::string_view text, PlayerGame& game, std::string& error) {
  const auto fail = [&error](const std::string& why) {
    error = "not a valid game code: " + why;
    return false;
  };
  if (text.empty()) return fail("it is empty");
  if (text.size() > kLongestCode) return fail("it is far too long");
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!FromText(text, bytes, why)) return fail(why);
  if (bytes.size() < 5) return fail("it is too short");
  std::uint32_t crc = 0;
  for (std::size_t k = bytes.size() - 4; k < bytes.size(); ++k) crc = crc << 8 | bytes[k];
  bytes.resize(bytes.size() - 4);
  if (Crc32(bytes) != crc) return fail("its check does not match (a character mistyped, missing or extra?)");
  if (bytes[0] != kVersion && bytes[0] != kHintedVersion) return fail("it was made by a later version of the game");
  const bool hinted = bytes[0] == kHintedVersion;

  BitReader r(bytes.data(), bytes.size());
  std::uint32_t v = 0, dealt = 0, builtIn = 0, kind = 0, spare = 0;
  r.Get(8, v);
  if (!r.Get(1, dealt) || !r.Get(1, builtIn) || !r.Get(3, kind) || !r.Get(3, spare) ||
      spare != (hinted ? 4u : 0u) || kind >= kPlayerKindCount) {
    return fail("its header is damaged");
  }
  PlayerGame g;
  g.player.kind = static_cast<PlayerKind>(kind);
  g.player.hinted = hinted;
  if (dealt) {
    if (!r.Get(31, v) || v == 0) return fail("its deal number is damaged");
    g.deal = static_cast<std::int32_t>(v);
    g.cards = CardsOfDeal(g.deal);
  } else {
    for (CardCode& c : g.cards) {
      if (!r.Get(6, v) || v >= 52) return fail("its cards are damaged");
      c = InitialDeck[v + 1];
    }
  }
  if (builtIn) {
    g.table = kBuiltInScoreTable;
  } else {
    for (std::size_t i = 0; i < 9; ++i) {
      if (!r.Get(8, v)) return fail("its points table is cut short");
      g.table[i] = static_cast<std::uint8_t>(v);
    }
  }
  for (std::uint8_t& cell : g.player.cells) {
    if (!r.Get(5, v)) return fail("its cells are cut short");
    cell = static_cast<std::uint8_t>(v);
  }
  if (!r.Get(8, v)) return fail("its name is cut short");
  for (std::uint32_t i = 0, n = v; i < n; ++i) {
    if (!r.Get(8, v)) return fail("its name is cut short");
    g.player.name += static_cast<char>(v);
  }
  // Only the fill of the last byte may be left, and it is zero.
  if (r.BitsLeft() >= 8 || (r.Get(static_cast<int>(r.BitsLeft()), v) && v != 0)) return fail("it has bytes too many");
  if (!CheckPlayerGame(g, why)) return fail(why);
  g.player.total = GridTotal(g.cards, g.player.cells, g.table);
  game = std::move(g);
  return true;
}

}  // namespace quintgr
