// SPDX-License-Identifier: MIT
// How a headless script ends a click wait (the end notice "Press a mouse
// button when ready!") without a mouse, as HACKING.md advises. After the
// input request that delivers its key (a status query), the wait makes
// four more (the key test of its loop, then the key test, key read and key
// test of its last steps), and the last of them reads a second queued key in place of the
// first. A key event right behind the ending key is that second key; each
// `wait 0` holds the events after it back for one request, so five of them
// are enough. An extended key (two codes at once) needs none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.h"

namespace {

TEST(ScriptTiming, EndingAClickWaitWithoutAMouse) {
  struct Case {
    const char* end;  // the events that end the end notice
    bool answered;    // whether the "key n" after them answers "Play again ?"
  };
  const std::vector<Case> cases = {
      {"key Space\n", false},
      {"key Space\nwait 0\n", false},
      {"key Space\nwait 0\nwait 0\nwait 0\nwait 0\n", false},
      {"key Space\nwait 0\nwait 0\nwait 0\nwait 0\nwait 0\n", true},
      {"key Down\n", true},
  };
  const std::string game =
      "type Ann\nkey Enter\ntype Bob\nkey Enter\n" + e2e::PlaceAllByKeys(e2e::RowByRow, e2e::RowByRow);
  for (const Case& c : cases) {
    const std::string dir = e2e::MakeGameDirWithPoints("script-timing");
    const e2e::RunResult r =
        e2e::RunGame(dir, {"--no-mouse", "--clock=1990-06-05T14:00:00"}, game + c.end + "key n\n");
    ASSERT_TRUE(e2e::FileExists(dir + "/quintgr.hi")) << c.end << r.log;
    if (c.answered) {
      EXPECT_EQ(r.exitCode, 0) << c.end << r.err;
      EXPECT_TRUE(r.log.ends_with("mode text\nexit 0\n")) << c.end << r.log;
    } else {
      EXPECT_EQ(r.exitCode, 3) << c.end << r.err;
      EXPECT_TRUE(r.log.ends_with("tone 900 50\nend of script\nexit 3\n")) << c.end << r.log;
    }
  }
}

}  // namespace
