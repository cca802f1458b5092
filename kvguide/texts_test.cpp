// The delivered manual is a DOS text file that fits the viewer without wrapping.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/documents.h"

namespace {

// Help / General shows 69 columns of each line: every line reads whole there.
TEST(DeliveredTexts, ManualLinesAreDosLinesOfAtMost69Characters) {
  std::ifstream in(test_support::SourceDir() + "/data/KAVIRON.DOC", std::ios::binary);
  ASSERT_TRUE(in) << "data/KAVIRON.DOC is missing";
  std::stringstream text;
  text << in.rdbuf();
  std::string line;
  int number = 0;
  while (std::getline(text, line)) {
    ++number;
    ASSERT_TRUE(!line.empty() && line.back() == '\r') << "line " << number << " ends in CR LF";
    line.pop_back();
    EXPECT_LE(line.size(), 69u) << "line " << number;
    EXPECT_EQ(line.find('\t'), std::string::npos) << "line " << number;
  }
  EXPECT_GT(number, 100);
}

}  // namespace
