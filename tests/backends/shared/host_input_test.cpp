// SPDX-License-Identifier: MIT
// Input shared by the window and the browser page: key codes, typed text in
// code page 437, the BIOS buffer's 15 places and the mouse queue that keeps
// a quick click between two status queries.
#include "backends/shared/host_input.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using platform::HostKey;
using Codes = std::vector<std::uint8_t>;

TEST(HostInput, KeysWithoutTextGiveBiosCodes) {
  const struct {
    HostKey key;
    Codes codes;
  } cases[] = {
      {HostKey::Enter, {13}},   {HostKey::Escape, {27}},      {HostKey::Backspace, {8}},  {HostKey::Tab, {9}},
      {HostKey::Up, {0, 72}},   {HostKey::Down, {0, 80}},     {HostKey::Left, {0, 75}},   {HostKey::Right, {0, 77}},
      {HostKey::Home, {0, 71}}, {HostKey::PageDown, {0, 81}}, {HostKey::Delete, {0, 83}}, {HostKey::F1, {0, 59}},
      {HostKey::F10, {0, 68}},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::KeyCodes(c.key), c.codes) << static_cast<int>(c.key);
}

TEST(HostInput, TextIsMappedToCodePage437) {
  const struct {
    std::string text;
    Codes codes;
  } cases[] = {
      {"Ann", {'A', 'n', 'n'}},
      {"\xC3\xA9", {130}},       // é
      {"\xC3\x9F", {225}},       // ß
      {"\xE2\x82\xAC", {}},      // the euro sign has no code
      {"a\tb\x7F", {'a', 'b'}},  // control characters and DEL give nothing
      {"\xC3", {}},              // a cut sequence
      {"\xC3"
       "A",
       {'A'}},  // a malformed one is skipped, the rest stays
      {"\xFF\xFEz", {'z'}},
      {"\xC1\x81z", {'z'}},          // an overlong 'A' is malformed, as in a script
      {"\xED\xA0\x80z", {'z'}},     // so is a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(platform::TextCodes(c.text), c.codes) << c.text;
}

TEST(HostInput, TheBufferHoldsFifteenKeysAnExtendedKeyTakingOnePlace) {
  platform::Machine m;
  for (int i = 0; i < 14; ++i) ASSERT_TRUE(platform::PushKey(m, {'a'}));
  ASSERT_TRUE(platform::PushKey(m, {0, 72}));
  EXPECT_FALSE(platform::PushKey(m, {'b'}));
  EXPECT_EQ(m.keys.size(), 16u);
  m.keys.pop_front();
  EXPECT_TRUE(platform::PushKey(m, {'c'}));
  EXPECT_EQ(m.keys.back(), 'c');
}

TEST(HostInput, AButtonChangeWaitsUntilTheOneBeforeWasReported) {
  platform::Machine m;
  platform::MouseQueue q;
  EXPECT_TRUE(q.Move(m, 100, 50));
  EXPECT_TRUE(q.Buttons(m, 1));   // down
  EXPECT_FALSE(q.Buttons(m, 0));  // up: held back, the down was not seen yet
  EXPECT_EQ(m.mouse.buttons, 1);
  EXPECT_FALSE(q.Apply(m));
  m.mouse.changeReported = true;  // a status query saw the press
  EXPECT_TRUE(q.Apply(m));
  EXPECT_EQ(m.mouse.buttons, 0);
  // Blocked in a key read, the program cannot look: changes go through.
  EXPECT_FALSE(q.Buttons(m, 2));
  q.SetStarvedRead(true);
  EXPECT_TRUE(q.Apply(m));
  EXPECT_EQ(m.mouse.buttons, 2);
  EXPECT_TRUE(q.Buttons(m, 0));
  EXPECT_EQ(m.mouse.buttons, 0);
}

TEST(HostInput, MovesAreClampedToThePointerRange) {
  platform::Machine m;
  m.mouse.minX = 10;
  m.mouse.maxX = 20;
  platform::MouseQueue q;
  q.Move(m, 500, 400);
  EXPECT_EQ(m.mouse.x, 20);
  EXPECT_EQ(m.mouse.y, 349);
  q.Move(m, -5, 3);
  EXPECT_EQ(m.mouse.x, 10);
}

}  // namespace
