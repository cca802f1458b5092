#include "kvpad/find.h"

#include <gtest/gtest.h>

namespace kvpad {
namespace {

TEST(Find, ForwardFromThePlaceOnceRoundTheText) {
  LineArray lines(MaxLines + 1);
  const std::vector<std::string> text = {"north, 17300", "vor", "North, 17400", "", "ndb NORTH"};
  for (size_t i = 0; i < text.size(); ++i) lines[i + 1] = text[i];
  struct Case {
    std::string find;
    int line, col;
    FindResult want;
  } cases[] = {
      {"north", 1, 1, {true, false, 1, 1}},    // at the place itself
      {"north", 1, 2, {true, false, 3, 1}},    // any case
      {"NORTH", 3, 2, {true, false, 5, 5}},
      {"north", 5, 6, {true, true, 1, 1}},     // on from the top
      {"ndb", 5, 2, {true, true, 5, 1}},       // round to the place's own line
      {"vor", 2, 1, {true, false, 2, 1}},
      {"vor", 2, 2, {true, true, 2, 1}},       // the only one, behind the place
      {"17", 9, 1, {true, true, 1, 8}},        // from past the text
      {"h, 174", 1, 1, {true, false, 3, 5}},
      {"east", 1, 1, {}},                      // nowhere
      {"north, 17300 ", 1, 1, {}},             // longer than the line
      {"", 1, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.find + " from " + std::to_string(c.line) + "," + std::to_string(c.col));
    const FindResult got = FindText(lines, 5, c.line, c.col, c.find);
    EXPECT_EQ(got.found, c.want.found);
    EXPECT_EQ(got.wrapped, c.want.wrapped);
    EXPECT_EQ(got.line, c.want.line);
    EXPECT_EQ(got.col, c.want.col);
  }
}

}  // namespace
}  // namespace kvpad
