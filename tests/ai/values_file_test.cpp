// SPDX-License-Identifier: MIT
// The values file: what the build writes is what the program embeds, it
// reads back to the weights it was made from (to 1/64 point), and a damaged,
// cut or foreign file is refused without changing anything.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "ai/computer_player.h"
#include "ai/levels.h"
#include "ai/values.h"
#include "ai/values_file.h"
#include "game/hands.h"

namespace quintgr::ai {
namespace {

const Values& SmallValues() {
  static const Values values = [] {
    PointsTable table = kBuiltInScoreTable;
    table[Flush] = 100;
    return LearnValues(table, LearnEffort{1, 400, 2});
  }();
  return values;
}

TEST(ValuesFile, ReadsBackWhatWasWritten) {
  const Values& values = SmallValues();
  const std::vector<std::uint8_t> bytes = EncodeValues(values);
  Values back;
  ASSERT_TRUE(DecodeValues(bytes, back));
  EXPECT_EQ(back.table, values.table);
  ASSERT_EQ(back.v.size(), values.v.size());
  ASSERT_EQ(back.weights.size(), values.weights.size());
  float worstWeight = 0;
  for (std::size_t i = 0; i < values.weights.size(); ++i) {
    worstWeight = std::max(worstWeight, std::abs(back.weights[i] - values.weights[i]));
  }
  EXPECT_LE(worstWeight, 1.0f / 128);
  float worst = 0;
  for (std::size_t i = 0; i < values.v.size(); ++i) {
    worst = std::max(worst, std::abs(back.v[i] - values.v[i]));
  }
  EXPECT_LE(worst, 3.0f / 128) << "a value is the sum of three weights";
  EXPECT_EQ(EncodeValues(back), bytes) << "the decoded values are written alike";
}

TEST(ValuesFile, RefusesDamagedCutAndForeignFiles) {
  const std::vector<std::uint8_t> good = EncodeValues(SmallValues());
  std::vector<std::vector<std::uint8_t>> bad;
  for (std::size_t at : {std::size_t{0}, std::size_t{4}, std::size_t{7}, std::size_t{20},
                         good.size() / 2, good.size() - 1}) {
    std::vector<std::uint8_t> damaged = good;
    damaged[at] ^= 0x10;
    bad.push_back(damaged);
  }
  bad.emplace_back(good.begin(), good.end() - 1);
  bad.emplace_back(good.begin(), good.begin() + 19);
  bad.emplace_back();
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  bad.push_back(longer);
  for (std::size_t i = 0; i < bad.size(); ++i) {
    Values out;
    out.v = {1.5f};
    EXPECT_FALSE(DecodeValues(bad[i], out)) << "case " << i;
    EXPECT_EQ(out.v, std::vector<float>{1.5f}) << "case " << i;
  }
  // A file of another table is whole, but not the built-in table's values.
  EXPECT_FALSE(ProvideBuiltInValues(good));
  EXPECT_FALSE(ProvideBuiltInValues(bad.front()));
}

#ifndef QUINTGR_LEARN_EVERY_TABLE
// The file in the build folder (what the page fetches) holds the bytes the
// native program embeds and plays with.
TEST(ValuesFile, BuildFolderFileIsTheEmbeddedOne) {
  std::ifstream in(QG_BINARY_DIR "/quintgr.values", std::ios::binary);
  ASSERT_TRUE(in) << "quintgr.values missing from the build folder";
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
  const std::vector<std::uint8_t> embedded(BuiltInValuesFile,
                                           BuiltInValuesFile + BuiltInValuesFileSize);
  EXPECT_EQ(file, embedded);
  Values values;
  ASSERT_TRUE(DecodeValues(file, values));
  EXPECT_EQ(values.table, kBuiltInScoreTable);
  EXPECT_TRUE(ProvideBuiltInValues(file));
  EXPECT_EQ(ComputerValues(kBuiltInScoreTable)->v, values.v);
}
#endif

}  // namespace
}  // namespace quintgr::ai
