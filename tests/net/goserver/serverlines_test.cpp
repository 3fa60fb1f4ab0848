/*
 * Checks how server text lines are turned into integer codes and how a byte stream is cut into
 * those lines. ClassifyServerLine takes a line by reference, returns its code, and rewrites the
 * line only for the challenge prefix. TServerLineFramer::Feed takes each read and returns the
 * lines that read completed, each with a code and a text. Text not yet complete stays in Pending,
 * up to kMaxPending bytes. The work test clears the thread's ThreadWorkCount before feeding and
 * then bounds the bytes it moved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/workcount.h"
#include "net/goserver/serverlinecodes.h"
#include "net/goserver/serverlineframer.h"

namespace {

// Each row is a raw line and the code it must give. Codes come from the number in front, so
// several numbers can share one code: 250010 to 250012 all give 8, and 200005 and 40 both give 40.
// "200002" and "200003" match with nothing after them. Every other prefix here is followed by a
// space and text. A number glued to text ("13abc"), a number outside the table ("103", "14"), a
// leading space or an empty line all give 255.
TEST(ServerLineCodes, EveryPrefixOfTheTable) {
  struct Case {
    std::string line;
    int code;
  };
  const std::vector<Case> cases = {
      {gbk::fromUtf8("口令错误，请重试"), 252},
      {"Invalid password!", 252},
      {"200002", 0},
      {"200003", 1},
      {"200004", 39},
      {"200005 a", 40},
      {"210001 x", 2},
      {"210002 x", 3},
      {"210003 x", 27},
      {"210004 x", 7},
      {"210005 x", 4},
      {"210012 x", 122},
      {"210013 x", 22},
      {"210014 x", 23},
      {"240001 x", 27},
      {"240002 x", 21},
      {"240003 x", 7},
      {"240004 x", 10},
      {"240005 x", 12},
      {"240006 x", 25},
      {"240007 x", 26},
      {"240008 x", 10},
      {"240011 x", 63},
      {"240012 x", 64},
      {"230004 x", 4},
      {"250001 x", 15},
      {"250021 x", 15},
      {"230002 x", 6},
      {"250010 x", 8},
      {"250011 x", 8},
      {"250012 x", 8},
      {"250013 x", 9},
      {"250030 x", 9},
      {"250031 x", 9},
      {"250005 x", 15},
      {"250014 x", 9},
      {"250019 x", 11},
      {"250024 x", 121},
      {"250023 x", 61},
      {"260001 x", 106},
      {"260005 x", 66},
      {"230005 x", 19},
      {"230006 x", 24},
      {"230007 x", 13},
      {"13 x", 13},
      {"15 x", 15},
      {"19 x", 19},
      {"20 x", 20},
      {"21 x", 21},
      {"23 x", 23},
      {"24 x", 24},
      {"25 x", 25},
      {"26 x", 26},
      {"27 x", 27},
      {"28 x", 28},
      {"40 x", 40},
      {"101 x", 101},
      {"102 x", 102},
      {"105 x", 105},
      {"106 x", 106},
      {"107 x", 107},
      {"108 x", 108},
      {"109 x", 109},
      {"110 x", 110},
      {"113 x", 113},
      {"114 x", 114},
      {"115 x", 115},
      {"116 x", 116},
      {"117 x", 117},
      {"118 x", 118},
      {"119 a", 120},
      {"333 a", 119},  // not their own numbers
      {"#> prompt", 254},
      {"^^^^$", 254},
      {"500 bye", 251},
      {"13abc", 255},
      {"103 x", 255},
      {"14 x", 255},
      {" 200002", 255},
      {"", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A copy is classified, so the check below can compare it against the row's own text.
    std::string line = c.line;
    EXPECT_EQ(ClassifyServerLine(line), c.code);
    EXPECT_EQ(line, c.line);  // only the challenge is cut
  }
}

// "200001 " plus "ab:123:z " gives 253, and the line is cut down to "ab:123:z": the prefix, its
// space and the trailing space all go. A bare "200001" with nothing after it still gives 253 and
// is left whole.
TEST(ServerLineCodes, TheChallengeLineKeepsTheChallengeAlone) {
  std::string line = "200001 ab:123:z ";
  EXPECT_EQ(ClassifyServerLine(line), 253);
  EXPECT_EQ(line, "ab:123:z");
  std::string bare = "200001";
  EXPECT_EQ(ClassifyServerLine(bare), 253);
  EXPECT_EQ(bare, "200001");
}

// A read of line ends only, and long unfinished text arriving a byte at a
// time (plain, and as a challenge that waits for its colons), cost work in
// proportion to their bytes.
TEST(ServerLineFramer, WorkGrowsWithTheBytesOnly) {
  struct Case {
    const char* name;
    std::string head;
    std::string bytes;
    std::size_t piece;
  };
  // The cap less 100 keeps the long line below kMaxPending, so it is framed rather than dropped as
  // in the capping test.
  const std::size_t size = TServerLineFramer::kMaxPending - 100;
  // Two cases pass 200000 line ends in one Feed. The other two pass about kMaxPending bytes one at
  // a time, where rescanning the pending text on each byte would cost far more than four moves per
  // byte.
  const std::vector<Case> cases = {
      {"one read of line ends", "", std::string(200'000, '\r'), 200'000},
      {"one read of line feeds and ends", "", std::string(100'000, '\n') + std::string(100'000, '\r'), 200'000},
      {"a long line a byte at a time", "", std::string(size, 'x') + "\r", 1},
      {"a long challenge a byte at a time", "200001 ", ":" + std::string(size, 'x') + ":", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TServerLineFramer framer;
    // The challenge head is fed before the counter is cleared, so only the body that waits for its
    // colons is measured.
    framer.Feed(c.head);
    ThreadWorkCount() = {};
    std::size_t lines = 0;
    for (std::size_t at = 0; at < c.bytes.size(); at += c.piece)
      lines += framer.Feed(std::string_view(c.bytes).substr(at, c.piece)).size();
    // At least one line must come out, so a low count cannot come from input that was never
    // framed.
    EXPECT_GT(lines, 0u);
    EXPECT_LT(ThreadWorkCount().BytesMoved, 4 * c.bytes.size());
  }
}

using Lines = std::vector<std::pair<int, std::string>>;

// Flattens the framer's lines into (code, text) pairs so a whole read's output can be compared at
// once.
Lines Feed(TServerLineFramer& framer, std::string_view bytes) {
  Lines out;
  for (auto& l : framer.Feed(bytes)) out.emplace_back(l.code, l.text);
  return out;
}

// Each case feeds its reads in order to one framer and checks the lines each read returns. Prompts
// such as "200002" come out at once, without a line end. Other text waits for a CR. A challenge
// waits for its second colon. A LF is dropped only when it is the first one of a line.
TEST(ServerLineFramer, LinesPromptsAndPieces) {
  struct Step {
    std::string bytes;
    Lines lines;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // In "also when the line comes in pieces", the lone "\n" read is the line's first line feed and
  // is dropped. The "\n" inside "15 a\nb" is therefore kept.
  const std::vector<Case> cases = {
      {"a prompt and a line in one read", {{"200002\r250019 x\r\n", {{0, "200002"}, {11, "250019 x"}}}}},
      {"a line split over reads is reported once",
       {{"2500", {}}, {"19 x", {}}, {"\r", {{11, "250019 x"}}}, {"\n", {}}}},
      {"prompts come at once, other text waits",
       {{"200002", {{0, "200002"}}}, {"250019 x", {}}, {"\r\n200003", {{11, "250019 x"}, {1, "200003"}}}}},
      {"a challenge waits for its second colon",
       {{"200001 ab:12", {}}, {"3:z", {{253, "ab:123:z"}}}, {"27 a\r", {{27, "27 a"}}}}},
      {"line feeds of CR LF ends are dropped wherever they fall",
       {{"15 a\r", {{15, "15 a"}}}, {"\n15 b\r", {{15, "15 b"}}}, {"\n", {}}, {"15 c\r\n", {{15, "15 c"}}}}},
      {"only the first line feed of a line goes", {{"15 a\nb\nc\r", {{15, "15 ab\nc"}}}}},
      {"also when the line comes in pieces", {{"\n", {}}, {"15 a\nb\r", {{15, "15 a\nb"}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TServerLineFramer framer;
    for (const Step& s : c.steps) EXPECT_EQ(Feed(framer, s.bytes), s.lines) << "feeding " << s.bytes;
  }
}

// kMaxPending + 1 bytes with no line end are thrown away and leave Pending empty. Later text is
// thrown away too, up to the next line end, so "tail\r\n" gives nothing. Only "250019 y" after it
// comes out, with code 11.
TEST(ServerLineFramer, UnterminatedTextIsCappedAndDroppedToTheNextLineEnd) {
  TServerLineFramer framer;
  const std::string flood(TServerLineFramer::kMaxPending + 1, 'x');
  EXPECT_TRUE(Feed(framer, flood).empty());
  EXPECT_TRUE(framer.Pending().empty());
  EXPECT_TRUE(Feed(framer, "more of the same").empty());
  EXPECT_EQ(Feed(framer, "tail\r\n250019 y\r\n"), (Lines{{11, "250019 y"}}));
}

}  // namespace
