// SPDX-License-Identifier: MIT
// The values file: the learned line values of one points table, compact,
// as the build writes them for the built-in table (quintgr.values) and the
// page loads them.
#include "ai/values_file.h"

#include <algorithm>
#include <cmath>

namespace quintgr::ai {

namespace {

// The file: "QGLV", the format version, the ten points of the table, the
// number of weights (u32), the weights, then a CRC-32 (u32) of everything
// before it; numbers little-endian. A weight is kept in 1/64 points,
// zigzag-coded in 7-bit groups; a zero is followed by the number of zeros
// after it, as most full states are never seen and keep a weight of 0.
constexpr std::uint8_t kMark[4] = {'Q', 'G', 'L', 'V'};
constexpr std::uint8_t kFormatVersion = 3;
constexpr double kSteps = 64.0;
constexpr std::size_t kHeaderSize = 4 + 1 + 10 + 4;

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xffffffffu;
  for (std::uint8_t b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t x) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(x >> (8 * k)));
}

std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t x = 0;
  for (int k = 0; k < 4; ++k) x |= static_cast<std::uint32_t>(bytes[at + k]) << (8 * k);
  return x;
}

std::int32_t Quantized(float v) {
  return static_cast<std::int32_t>(std::lround(static_cast<double>(v) * kSteps));
}

}  // namespace

std::vector<std::uint8_t> EncodeValues(const Values& values) {
  const std::size_t count = LearnedWeightCount();
  std::vector<std::uint8_t> out(std::begin(kMark), std::end(kMark));
  out.push_back(kFormatVersion);
  out.insert(out.end(), values.table.begin(), values.table.end());
  PutU32(out, static_cast<std::uint32_t>(count));
  auto put = [&](std::uint32_t z) {
    while (z >= 0x80) {
      out.push_back(static_cast<std::uint8_t>(z | 0x80));
      z >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(z));
  };
  const std::size_t n = values.weights.size() == count ? count : 0;
  for (std::size_t i = 0; i < count;) {
    const std::int32_t q = i < n ? Quantized(values.weights[i]) : 0;
    put(q < 0 ? (static_cast<std::uint32_t>(-(q + 1)) << 1) | 1u : static_cast<std::uint32_t>(q) << 1);
    ++i;
    if (q == 0) {
      std::size_t run = 0;
      while (i + run < count && (i + run >= n || Quantized(values.weights[i + run]) == 0)) ++run;
      put(static_cast<std::uint32_t>(run));
      i += run;
    }
  }
  PutU32(out, Crc32(out));
  return out;
}

bool DecodeValues(std::span<const std::uint8_t> bytes, Values& out) {
  const std::size_t count = LearnedWeightCount();
  if (bytes.size() < kHeaderSize + 4) return false;
  if (!std::equal(std::begin(kMark), std::end(kMark), bytes.begin()) || bytes[4] != kFormatVersion) {
    return false;
  }
  const std::size_t end = bytes.size() - 4;
  if (Crc32(bytes.first(end)) != GetU32(bytes, end)) return false;
  if (GetU32(bytes, 15) != count) return false;
  PointsTable table;
  std::copy(bytes.begin() + 5, bytes.begin() + 15, table.begin());
  std::size_t at = kHeaderSize;
  auto get = [&](std::uint32_t& z) {
    z = 0;
    for (int shift = 0;; shift += 7) {
      if (at == end || shift > 28) return false;
      const std::uint8_t b = bytes[at++];
      z |= static_cast<std::uint32_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return true;
    }
  };
  std::vector<float> weights(count);
  for (std::size_t i = 0; i < count;) {
    std::uint32_t z;
    if (!get(z)) return false;
    const std::int32_t q =
        (z & 1u) != 0 ? -static_cast<std::int32_t>(z >> 1) - 1 : static_cast<std::int32_t>(z >> 1);
    weights[i++] = static_cast<float>(q / kSteps);
    if (q == 0) {
      std::uint32_t run;
      if (!get(run) || run > count - i) return false;
      i += run;  // already zero
    }
  }
  if (at != end) return false;
  out = ValuesOfWeights(table, std::move(weights));
  return true;
}

}  // namespace quintgr::ai
