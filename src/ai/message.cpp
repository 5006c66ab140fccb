// SPDX-License-Identifier: MIT
// The computer's messages as bytes (the layout is in message.h).
#include "ai/message.h"

#include <algorithm>
#include <cstddef>

namespace quintgr::ai {

namespace {

constexpr std::uint8_t kMark0 = 'Q', kMark1 = 'G', kVersion = 1;
constexpr std::uint8_t kPrepare = 'P', kChoose = 'C', kAnswer = 'A';
constexpr std::size_t kHead = 4;
constexpr std::size_t kPrepareSize = kHead + 10 + 1 + 1;
constexpr std::size_t kChooseSize = kHead + 25 + 1 + 53 + 10 + 1 + 1 + 8;
constexpr std::size_t kAnswerSize = kHead + 2;

std::vector<std::uint8_t> Head(std::uint8_t kind) { return {kMark0, kMark1, kVersion, kind}; }

// The kind of a message with a good head, or 0.
std::uint8_t KindOf(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHead || bytes[0] != kMark0 || bytes[1] != kMark1 || bytes[2] != kVersion) return 0;
  return bytes[3];
}

// Reads the bytes after the head in order; each read checks its range.
struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t at = kHead;
  bool ok = true;

  int Byte(int low, int high) {
    const int b = bytes[at++];
    if (b < low || b > high) ok = false;
    return b;
  }
};

void PutTable(std::vector<std::uint8_t>& out, const PointsTable& table) {
  out.insert(out.end(), table.begin(), table.end());
}

PointsTable GetTable(Reader& in) {
  PointsTable table{};
  for (auto& points : table) points = static_cast<std::uint8_t>(in.Byte(0, 255));
  return table;
}

}  // namespace

std::vector<std::uint8_t> EncodeRequest(const Request& request) {
  if (const auto* p = std::get_if<PrepareRequest>(&request)) {
    std::vector<std::uint8_t> out = Head(kPrepare);
    PutTable(out, p->table);
    out.push_back(p->builtIn ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(std::clamp(p->learn.workPercent, 1, 100)));
    return out;
  }
  const auto& c = std::get<ChooseRequest>(request);
  std::vector<std::uint8_t> out = Head(kChoose);
  for (std::size_t column = 1; column <= 5; ++column) {
    for (std::size_t row = 1; row <= 5; ++row) out.push_back(static_cast<std::uint8_t>(c.situation.board[column][row]));
  }
  out.push_back(static_cast<std::uint8_t>(c.situation.card));
  for (const bool dealt : c.situation.dealt) out.push_back(dealt ? 1 : 0);
  PutTable(out, c.situation.table);
  out.push_back(static_cast<std::uint8_t>(c.settings.level));
  out.push_back(static_cast<std::uint8_t>(std::clamp(c.settings.workPercent, 1, 100)));
  for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<std::uint8_t>(c.settings.seed >> shift));
  return out;
}

std::optional<Request> DecodeRequest(std::span<const std::uint8_t> bytes) {
  const std::uint8_t kind = KindOf(bytes);
  Reader in{bytes};
  if (kind == kPrepare && bytes.size() == kPrepareSize) {
    PrepareRequest p;
    p.table = GetTable(in);
    p.builtIn = in.Byte(0, 1) != 0;
    p.learn.workPercent = in.Byte(1, 100);
    if (in.ok) return p;
  } else if (kind == kChoose && bytes.size() == kChooseSize) {
    ChooseRequest c;
    for (std::size_t column = 1; column <= 5; ++column) {
      for (std::size_t row = 1; row <= 5; ++row) c.situation.board[column][row] = static_cast<ImageIndex>(in.Byte(0, 52));
    }
    c.situation.card = static_cast<ImageIndex>(in.Byte(0, 255));
    for (auto& dealt : c.situation.dealt) dealt = in.Byte(0, 1) != 0;
    c.situation.table = GetTable(in);
    c.settings.level = static_cast<Level>(in.Byte(0, 2));
    c.settings.workPercent = in.Byte(1, 100);
    c.settings.seed = 0;
    for (int shift = 0; shift < 64; shift += 8) c.settings.seed |= static_cast<std::uint64_t>(in.Byte(0, 255)) << shift;
    if (in.ok) return c;
  }
  return std::nullopt;
}

std::vector<std::uint8_t> EncodeAnswer(Cell cell) {
  std::vector<std::uint8_t> out = Head(kAnswer);
  out.push_back(static_cast<std::uint8_t>(cell.column));
  out.push_back(static_cast<std::uint8_t>(cell.row));
  return out;
}

std::optional<Cell> DecodeAnswer(std::span<const std::uint8_t> bytes) {
  if (KindOf(bytes) != kAnswer || bytes.size() != kAnswerSize) return std::nullopt;
  Reader in{bytes};
  const int column = in.Byte(0, 5);
  const int row = in.Byte(0, 5);
  if (!in.ok || (column == 0) != (row == 0)) return std::nullopt;
  return Cell{column, row};
}

}  // namespace quintgr::ai
