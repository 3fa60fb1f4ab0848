#include "setup/wrappedtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/gbk.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fontprovider.h"

namespace {

// Fixed metrics: a one-byte character is 6 pixels wide, a two-byte one 12.
std::vector<std::string> Wrap(std::string_view text, int width) {
  TBitmap picture(10, 10);
  picture.Canvas().SetFontProvider(FixedFontProvider());
  return WrapText(picture.Canvas(), text, width);
}

}  // namespace

TEST(WrapText, BreaksAfterTheLastBlankOrCharacterThatFits) {
  const std::string chinese = gbk::fromUtf16(u"卸载完成了吗");  // 6 characters, 72 pixels
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaa bbb ccc", 42, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 30, {"aaa", "bbb", "ccc"}},
      {"aaaaaaaa", 30, {"aaaaa", "aaa"}},
      {"a\r\nb\n\nc", 100, {"a", "b", "", "c"}},
      {chinese, 40, {gbk::fromUtf16(u"卸载完"), gbk::fromUtf16(u"成了吗")}},
      // A character wider than the box still takes a line of its own.
      {chinese.substr(0, 4), 5, {chinese.substr(0, 2), chinese.substr(2, 2)}},
      // A lone lead byte at the end is a character of its own.
      {"ab\xC4", 12, {"ab", "\xC4"}},
      {"", 50, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.text << " in " << c.width;
}
