// SPDX-License-Identifier: MIT
// The mouse interface over the emulated driver of interrupt 0x33: reset,
// status flags from the button mask, the pointer range, the calls without a
// driver, and the text-screen wait for a click or a key.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "devices/mouse.h"
#include "fixtures.h"
#include "platform/crt.h"
#include "platform/machine.h"

namespace {

using namespace quintgr;

// The fake backend, with the buttons changing from one status query to the
// next as a list says (the last mask stays).
class ButtonsBackend : public testing_support::FakeBackend {
 public:
  std::deque<int> masks;
  int statusQueries = 0;
  void Input(platform::Machine& m, platform::Request why) override {
    FakeBackend::Input(m, why);
    if (why != platform::Request::MouseStatus) return;
    ++statusQueries;
    if (!masks.empty()) {
      m.mouse.buttons = masks.front();
      masks.pop_front();
    }
  }
};


platform::MouseDriver& Driver() { return platform::TheMachine().mouse; }

TEST(Mouse, ResetFindsTheDriverAndStatusReadsPositionAndMask) {
  testing_support::InstallBackend();
  EXPECT_TRUE(MouseReset());
  Driver().x = 123;
  Driver().y = 45;
  const struct {
    int mask, left, right;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}};
  for (const auto& c : cases) {
    Driver().buttons = c.mask;
    int x = -1, y = -1, left = 7, right = 7;
    MouseStatus(x, y, left, right);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    EXPECT_EQ(left, c.left) << "mask " << c.mask;
    EXPECT_EQ(right, c.right) << "mask " << c.mask;
  }
}

TEST(Mouse, AThirdButtonLeavesBothFlagsAsTheyWere) {
  testing_support::InstallBackend();
  MouseReset();
  for (int mask = 4; mask <= 7; ++mask) {
    for (int before = 0; before <= 3; ++before) {
      Driver().buttons = mask;
      Driver().x = 10 + mask;
      int x = 0, y = 0, left = before & 1, right = before >> 1;
      MouseStatus(x, y, left, right);
      EXPECT_EQ(x, 10 + mask) << "the position is always written";
      EXPECT_EQ(left, before & 1) << "mask " << mask;
      EXPECT_EQ(right, before >> 1) << "mask " << mask;
    }
  }
}

TEST(Mouse, WithoutADriverNothingHappensAndStatusReadsZero) {
  testing_support::InstallBackend();
  Driver().installed = false;
  Driver().buttons = 3;
  Driver().x = 200;
  EXPECT_FALSE(MouseReset());
  ShowPointer();
  SetPointerPosition(17, 18);
  SetPointerRange(5, 6, 7, 8);
  HidePointer();
  int x = 9, y = 9, left = 1, right = 1;
  MouseStatus(x, y, left, right);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
  EXPECT_EQ(Driver().x, 200);
  EXPECT_EQ(Driver().showCount, -1);
  EXPECT_EQ(Driver().maxX, 639);
}

TEST(Mouse, PointerCallsReachTheDriver) {
  testing_support::InstallBackend();
  MouseReset();
  SetPointerRange(10, 20, 300, 200);
  EXPECT_EQ(Driver().minX, 10);
  EXPECT_EQ(Driver().maxX, 300);
  EXPECT_EQ(Driver().minY, 20);
  EXPECT_EQ(Driver().maxY, 200);
  SetPointerPosition(320, 220);
  EXPECT_EQ(Driver().x, 300);  // held inside the range
  EXPECT_EQ(Driver().y, 200);
  ShowPointer();
  EXPECT_EQ(Driver().showCount, 0);
  HidePointer();
  EXPECT_EQ(Driver().showCount, -1);
}

TEST(Mouse, WaitClickOrKeyConsumesEveryKeyAndWaitsForTheButtonsUp) {
  ButtonsBackend& backend = testing_support::InstallBackend<ButtonsBackend>();
  MouseReset();
  // Three keys typed before the wait: all consumed, none left for later.
  platform::TheMachine().keys = {'a', 0, 72, 'c'};
  backend.masks = {0, 0};
  WaitClickOrKey();
  EXPECT_TRUE(platform::TheMachine().keys.empty());
  EXPECT_EQ(backend.statusQueries, 2);
  EXPECT_THROW(ReadKey(), testing_support::OutOfInput);

  // A key ends the first step while the left button is held: the wait goes
  // on until the button is released.
  ButtonsBackend& held = testing_support::InstallBackend<ButtonsBackend>();
  MouseReset();
  platform::TheMachine().keys = {'x'};
  held.masks = {0, 1, 1, 1, 0};
  WaitClickOrKey();
  EXPECT_EQ(held.statusQueries, 5);
  EXPECT_TRUE(platform::TheMachine().keys.empty());

  // A click with both buttons, released one at a time.
  ButtonsBackend& click = testing_support::InstallBackend<ButtonsBackend>();
  MouseReset();
  click.masks = {0, 0, 3, 2, 2, 0};
  WaitClickOrKey();
  EXPECT_EQ(click.statusQueries, 6);
}

TEST(Mouse, WaitClickOrKeyWithoutADriverEndsOnAKey) {
  testing_support::FakeBackend& backend = testing_support::InstallBackend();
  Driver().installed = false;
  Driver().buttons = 1;  // not seen without a driver
  backend.pendingKeys = {'q'};
  WaitClickOrKey();
  EXPECT_TRUE(platform::TheMachine().keys.empty());
  EXPECT_TRUE(backend.pendingKeys.empty());
}

}  // namespace
