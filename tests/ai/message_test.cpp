// SPDX-License-Identifier: MIT
// The computer's messages: every field comes back as it went, and a short,
// long, foreign or out-of-range message is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/message.h"

namespace quintgr::ai {
namespace {

ChooseRequest SomeChoice() {
  ChooseRequest c;
  for (std::size_t column = 1; column <= 5; ++column) {
    for (std::size_t row = 1; row <= 5; ++row) {
      c.situation.board[column][row] = static_cast<ImageIndex>((column * 7 + row * 3) % 53);  // 0..52, some empty
    }
  }
  c.situation.card = 52;
  for (std::size_t i = 0; i < c.situation.dealt.size(); ++i) c.situation.dealt[i] = i % 3 == 1;
  for (std::size_t i = 0; i < c.situation.table.size(); ++i) c.situation.table[i] = static_cast<std::uint8_t>(250 - i * 9);
  c.settings.level = Level::Hard;
  c.settings.workPercent = 37;
  c.settings.seed = 0xF1E2D3C4B5A69788u;  // every byte distinct, the top bit set
  return c;
}

TEST(ComputerMessages, RequestsRoundTripEveryField) {
  const ChooseRequest sent = SomeChoice();
  const auto got = DecodeRequest(EncodeRequest(sent));
  ASSERT_TRUE(got.has_value());
  const auto* c = std::get_if<ChooseRequest>(&*got);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->situation.board, sent.situation.board);
  EXPECT_EQ(c->situation.card, sent.situation.card);
  EXPECT_EQ(c->situation.dealt, sent.situation.dealt);
  EXPECT_EQ(c->situation.table, sent.situation.table);
  EXPECT_EQ(c->settings.level, sent.settings.level);
  EXPECT_EQ(c->settings.workPercent, sent.settings.workPercent);
  EXPECT_EQ(c->settings.seed, sent.settings.seed);

  for (const bool builtIn : {false, true}) {
    PrepareRequest p;
    p.table = sent.situation.table;
    p.builtIn = builtIn;
    p.learn.workPercent = 5;
    const auto back = DecodeRequest(EncodeRequest(p));
    ASSERT_TRUE(back.has_value());
    const auto* q = std::get_if<PrepareRequest>(&*back);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->table, p.table);
    EXPECT_EQ(q->builtIn, builtIn);
    EXPECT_EQ(q->learn.workPercent, 5);
  }
}

TEST(ComputerMessages, AnswersRoundTripEveryCell) {
  for (int column = 1; column <= 5; ++column) {
    for (int row = 1; row <= 5; ++row) {
      const auto got = DecodeAnswer(EncodeAnswer({column, row}));
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(got->column, column);
      EXPECT_EQ(got->row, row);
    }
  }
  const auto none = DecodeAnswer(EncodeAnswer({}));
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->column, 0);
}

TEST(ComputerMessages, RefusesShortLongForeignAndOutOfRange) {
  const std::vector<std::uint8_t> choose = EncodeRequest(SomeChoice());
  const std::vector<std::uint8_t> answer = EncodeAnswer({3, 4});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool isAnswer;
  };
  auto changed = [](std::vector<std::uint8_t> b, std::size_t at, std::uint8_t value) {
    b[at] = value;
    return b;
  };
  auto cut = [](std::vector<std::uint8_t> b, std::size_t size) {
    b.resize(size);
    return b;
  };
  const Case cases[] = {
      {"empty", {}, false},
      {"the head alone", cut(choose, 4), false},
      {"a byte short", cut(choose, choose.size() - 1), false},
      {"a byte long", [&] { auto b = choose; b.push_back(0); return b; }(), false},
      {"another mark", changed(choose, 0, 'X'), false},
      {"another version", changed(choose, 2, 2), false},
      {"another kind", changed(choose, 3, 'Z'), false},
      {"an answer as a request", answer, false},
      {"a grid card past 52", changed(choose, 4, 53), false},
      {"a dealt byte not 0/1", changed(choose, 4 + 25 + 1, 2), false},
      {"level 3", changed(choose, choose.size() - 10, 3), false},
      {"no work", changed(choose, choose.size() - 9, 0), false},
      {"a request as an answer", choose, true},
      {"a short answer", cut(answer, 5), true},
      {"a foreign answer", changed(answer, 1, 'X'), true},
      {"column 6", changed(answer, 4, 6), true},
      {"a column without a row", changed(answer, 5, 0), true},
  };
  for (const Case& c : cases) {
    if (c.isAnswer) {
      EXPECT_FALSE(DecodeAnswer(c.bytes).has_value()) << c.what;
    } else {
      EXPECT_FALSE(DecodeRequest(c.bytes).has_value()) << c.what;
    }
  }
}

}  // namespace
}  // namespace quintgr::ai
