/*
 * Checks the drawn button rows 18-20 and how WaitButtonPair sorts clicks, keys and right presses,
 * with the input queued on the state from FreshState.
 */
#include "toolkit/buttons.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/palette.h"
#include "tests/support/test_support.h"

namespace toolkit {
namespace {

using namespace platform::keys;
using test_support::Text;

using ButtonsTest = test_support::ToolkitTest;

TEST_F(ButtonsTest, TheWordsStandOverTwoFrames) {
  ShowButtonPair(18, "YES    NO ", platform::kWhiteOnBlack, 34);
  EXPECT_EQ(Text(18, 35, 44), "YES    NO ");
  EXPECT_EQ(Text(19, 35, 44), "\xDA\xC4\xC4\xBF  \xDA\xC4\xC4\xBF");
  EXPECT_EQ(Text(20, 35, 44), "\xC0\xC4\xC4\xD9  \xC0\xC4\xC4\xD9");
}

// Cases probe the edges: columns 35, 38 and 41, 44 hit. Columns 34, 39, 40 and 45, and rows 17 and
// 21, miss, so the queued 'x' ends the wait as kInput.
TEST_F(ButtonsTest, AClickPicksTheButtonUnderItAndOnlyThere) {
  struct Case {
    int row, col;
    ButtonPick pick;
  } cases[] = {
      {18, 35, ButtonPick::kLeft},  {20, 38, ButtonPick::kLeft},  {19, 41, ButtonPick::kRight},
      {18, 44, ButtonPick::kRight}, {19, 34, ButtonPick::kInput}, {19, 39, ButtonPick::kInput},
      {19, 40, ButtonPick::kInput}, {20, 45, ButtonPick::kInput}, {17, 36, ButtonPick::kInput},
      {21, 42, ButtonPick::kInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
    auto& fresh = test_support::FreshState();
    fresh.mouseAvailable = true;
    // A click beside the buttons is passed over: the key after it ends the wait.
    fresh.Click(c.row, c.col).PressKey('x');
    const int mouse = ShowButtonPair(18, "YES    NO ", platform::kWhiteOnBlack, 34);
    const ButtonAnswer a = WaitButtonPair(18, mouse);
    EXPECT_EQ(a.pick, c.pick);
    // A button pick returns the click event, whose ch is 0. A miss returns the key event instead.
    EXPECT_EQ(a.input.ch, c.pick == ButtonPick::kInput ? 'x' : 0);
  }
}

TEST_F(ButtonsTest, KeysAndTheRightButtonGoToTheCaller) {
  for (const bool rightButton : {false, true}) {
    auto& fresh = test_support::FreshState();
    fresh.mouseAvailable = true;
    // A right press anywhere and a cursor key both come back as kInput, with the event as read.
    if (rightButton) fresh.Click(5, 5, 1);
    else fresh.PressKey(0, kScanUp);
    const ButtonAnswer a = WaitButtonPair(10, ShowButtonPair(10, "EDIT  LOAD", platform::kWhiteOnBlack, 50));
    EXPECT_EQ(a.pick, ButtonPick::kInput);
    EXPECT_EQ(a.input.right, rightButton ? 1 : 0);
    EXPECT_EQ(a.input.scan, rightButton ? 0 : kScanUp);
  }
}

}  // namespace
}  // namespace toolkit
