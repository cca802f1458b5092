/*
 * Checks SearchTopic, HeaderKey and ChosenKeyword against small line lists and against the
 * delivered help file. The tests cover how a header's key is cut and compared, where a topic
 * starts and ends, and how lines are padded, cut and capped. A counting callback shows how many
 * lines the search reads.
 */
#include "kvguide/helpsearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "kvguide/keywords.h"
#include "tests/support/documents.h"

namespace kvguide {
namespace {

std::string Padded(const std::string& text) {
  std::string r = text;
  r.resize(kHelpLineWidth, ' ');
  return r;
}
// The record kept for the "#" line that ends a topic.
const std::string kZeroRecord(kHelpLineWidth, '\0');

TEST(HelpSearch, ThreeLineFileGivesATwoLineTopic) {
  const HelpTopic t = SearchTopic({"!COLOR", "Sets the colour.", "#"}, "COLOR");
  ASSERT_TRUE(t.found);
  ASSERT_EQ(t.lineCount, 2);
  EXPECT_EQ(t.records[0], Padded("Sets the colour."));
  EXPECT_EQ(t.records[1], kZeroRecord);
}

TEST(HelpSearch, HeaderKeysMatchTheFirstSixCharacters) {
  struct Case {
    const char* header;
    const char* keyword;
    bool found;
  };
  // Only the first six characters of the header are compared, after trimming: "!RELATI" matches
  // "RELATIVE", while "!IDENT" gives "IDENT", which is not "ID". The comparison is case-sensitive,
  // and a header must start in the first column.
  for (const Case& c : {Case{"!RELATIVE", "RELATIVE", true}, Case{"!RELATI", "RELATIVE", true},
                        Case{"! COLOR", "COLOR", true}, Case{"!COLOR   extra words", "COLOR", true},
                        Case{"!color", "COLOR", false}, Case{"!LIGHTC", "LIGHTCOL", true},
                        Case{"!LIGHTS", "LIGHTCOL", false}, Case{"!ID", "ID", true},
                        Case{"!IDENT", "ID", false}, Case{"!\tEND\t", "END", true},
                        Case{" !COLOR", "COLOR", false}}) {
    const HelpTopic t = SearchTopic({c.header, "text", "#"}, c.keyword);
    EXPECT_EQ(t.found, c.found) << c.header << " / " << c.keyword;
  }
}

TEST(HelpSearch, ChosenKeywordIsTrimmedCutAndUpperCase) {
  EXPECT_EQ(ChosenKeyword("COLOR   "), "COLOR");
  EXPECT_EQ(ChosenKeyword(" \tx-plode "), "X-PLODE");
  EXPECT_EQ(ChosenKeyword("LIGHTCOLOUR"), "LIGHTCOL");
  EXPECT_EQ(ChosenKeyword(""), "");
  EXPECT_EQ(HeaderKey("!LIGHTCOL"), "LIGHTC");
  EXPECT_EQ(HeaderKey("#LIGHTCOL"), "");
}

TEST(HelpSearch, TopicAtTheEndOfTheFileHasNoExtraLine) {
  // A topic that runs to the end of the file has no "#" line, so it gets no zero record.
  const HelpTopic t = SearchTopic({"!A", "one", "#", "!TAXI", "first", "second"}, "TAXI");
  ASSERT_TRUE(t.found);
  ASSERT_EQ(t.lineCount, 2);
  EXPECT_EQ(t.records[1], Padded("second"));
}

// The first "#" after the first match ends the search, so the second "!MAP" is never reached.
TEST(HelpSearch, OnlyTheFirstMatchingTopicAndNothingOutsideTopics) {
  const HelpTopic t = SearchTopic(
      {"preface", "#", "!MAP", "first topic", "#", "between", "!MAP", "second topic", "#"}, "MAP");
  ASSERT_EQ(t.lineCount, 2);
  EXPECT_EQ(t.records[0], Padded("first topic"));
}

// The file is read a line at a time and no further than the topic's end, so a
// help file of any size costs the topic's lines.
TEST(HelpSearch, ReadsNoLineAfterTheTopic) {
  const std::vector<std::string> file = {"!MAP", "the map", "#", "!TAXI", "taxiways", "#"};
  struct Case {
    const char* keyword;
    size_t linesRead;
    int lineCount;
  } cases[] = {{"MAP", 3, 2}, {"TAXI", 6, 2}, {"ROAD", 6, 0}};
  for (const Case& c : cases) {
    size_t read = 0;
    const HelpTopic t = SearchTopic(
        [&](std::string& line) {
          if (read == file.size()) return false;
          line = file[read++];
          return true;
        },
        c.keyword);
    EXPECT_EQ(read, c.linesRead) << c.keyword;
    EXPECT_EQ(t.lineCount, c.lineCount) << c.keyword;
  }
}

TEST(HelpSearch, AForeignHeaderInsideATopicEndsTheCollecting) {
  // Shown as a text line; the search goes on without the topic.
  HelpTopic t = SearchTopic({"!ROAD", "a road", "!RIVER", "a river", "#"}, "ROAD");
  EXPECT_FALSE(t.found);
  EXPECT_EQ(t.lineCount, 2);
  EXPECT_EQ(t.records[1], Padded("!RIVER"));

  // A later topic with the wanted key is collected after the lines already kept.
  t = SearchTopic({"!ROAD", "a road", "!RIVER", "a river", "#", "!ROAD", "again", "#"}, "ROAD");
  ASSERT_TRUE(t.found);
  ASSERT_EQ(t.lineCount, 4);
  EXPECT_EQ(t.records[2], Padded("again"));
  EXPECT_EQ(t.records[3], kZeroRecord);

  // A header with the same key stays inside the topic.
  t = SearchTopic({"!ROAD", "a road", "!ROAD", "more", "#"}, "ROAD");
  ASSERT_TRUE(t.found);
  EXPECT_EQ(t.lineCount, 4);
}

TEST(HelpSearch, LinesAreSixtyEightWideAndATopicAtMost352Long) {
  std::vector<std::string> lines = {"!LINE", std::string(100, 'x')};
  for (int i = 0; i < 400; ++i) lines.push_back("line " + std::to_string(i));
  lines.push_back("#");
  const HelpTopic t = SearchTopic(lines, "LINE");
  ASSERT_TRUE(t.found);
  EXPECT_EQ(t.lineCount, kHelpLineLimit);
  EXPECT_EQ(t.records[0], std::string(kHelpLineWidth, 'x'));
  EXPECT_EQ(t.records[351], Padded("line 350"));
}

TEST(HelpSearch, EveryKeywordFindsItsTopicInTheDeliveredHelpFile) {
  constexpr size_t kShownColumns = 65;
  std::ifstream in(test_support::SourceDir() + "/data/KAVIRON.HLP", std::ios::binary);
  ASSERT_TRUE(in) << "data/KAVIRON.HLP is missing";
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  std::string line;
  int lineNumber = 0;
  while (std::getline(text, line)) {
    ++lineNumber;
    // Every line must end in CR LF; the CR is removed before the line is stored.
    ASSERT_TRUE(!line.empty() && line.back() == '\r') << "line " << lineNumber << " ends in CR LF";
    line.pop_back();
    // Every line reads whole in the viewer, which shows 65 of the 68 columns.
    EXPECT_LE(line.size(), kShownColumns) << "line " << lineNumber;
    lines.push_back(line);
  }
  const std::vector<std::string> keywords(KeywordTable.begin(), KeywordTable.end());
  // No topic that the list cannot reach.
  for (const auto& l : lines) {
    const std::string key = HeaderKey(l);
    if (key.empty()) continue;
    EXPECT_TRUE(std::any_of(keywords.begin(), keywords.end(),
                            [&](const std::string& k) { return ChosenKeyword(k).substr(0, 6) == key; }))
        << "topic " << key << " belongs to no keyword";
  }
  for (const std::string& keyword : keywords) {
    const HelpTopic t = SearchTopic(lines, ChosenKeyword(keyword));
    EXPECT_TRUE(t.found) << keyword;
    // Some text, then the "#" line that ends the topic.
    EXPECT_GE(t.lineCount, 3) << keyword;
    // Guards back() when the topic is empty, so a missing topic reports failures instead of
    // crashing.
    if (t.lineCount > 0) {
      EXPECT_EQ(t.records.back(), kZeroRecord) << keyword;
    }
  }
}

}  // namespace
}  // namespace kvguide
