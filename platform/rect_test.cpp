#include "platform/rect.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Rect, ContainsTheCellsBetweenItsCornersOnly) {
  const Rect r{3, 5, 23, 76};
  struct Case {
    int row, col;
    bool inside;
  } cases[] = {
      {3, 5, true},   {23, 76, true}, {3, 76, true},   {23, 5, true},  {10, 40, true},
      {2, 5, false},  {3, 4, false},  {24, 76, false}, {23, 77, false}, {1, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(r.Contains(c.row, c.col), c.inside) << c.row << "," << c.col;
  // One cell; and a rectangle with no rows (a window of no height) contains nothing.
  EXPECT_TRUE((Rect{4, 6, 4, 6}.Contains(4, 6)));
  EXPECT_FALSE((Rect{26, 6, 25, 75}.Contains(25, 6)));
  EXPECT_FALSE((Rect{26, 6, 25, 75}.Contains(26, 6)));
}

}  // namespace
}  // namespace platform
