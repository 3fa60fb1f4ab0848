/*
 * Checks the entity coders that hide quotes, parentheses, percent signs and line breaks in text
 * and turn them back. Each coder replaces every occurrence of its own code. Some decoders keep a
 * semicolon that follows the code.
 */
#include "base/entities.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using Coder = std::string (*)(std::string_view);
// One row: the coder's name for the failure message, the function, its input and the expected
// output.
struct Case {
  const char* name;
  Coder code;
  const char* in;
  const char* out;
};
}  // namespace

TEST(Entities, ReplaceEveryOccurrence) {
  // Encoding writes "&quot" with no semicolon, and only CR LF pairs are encoded, so a lone "\n"
  // stays. DecodeLT and DecodeGT each touch only their own code. "&#63;", "&#37;" and "&#41;" keep
  // the semicolon, "&quot;" loses it and "&QUOT;" keeps it.
  const Case cases[] = {
      {"EncodeQuotEntity", EncodeQuotEntity, "say \"hi\"", "say &quothi&quot"},
      {"EncodeQuotNested", EncodeQuotNested, "\"", "&#38quot"},
      {"EncodeOpenParen", EncodeOpenParen, "f(x)", "f&#40x)"},
      {"EncodeCloseParen", EncodeCloseParen, "f(x)", "f(x&#41"},
      {"EncodePercent", EncodePercent, "%1%", "&#371&#37"},
      {"EncodeLineBreaks", EncodeLineBreaks, "a\r\nb\nc", "a&#13&#10b\nc"},
      {"DecodeLineBreaks", DecodeLineBreaks, "a&#13&#10b", "a\r\nb"},
      {"LineBreakCodesToBR", LineBreakCodesToBR, "a&#13&#10b", "a<BR>b"},
      {"DecodeLT", DecodeLT, "&#LTb&#GT", "<b&#GT"},
      {"DecodeGT", DecodeGT, "&#LTb&#GT", "&#LTb>"},
      {"DecodeQuestionMark", DecodeQuestionMark, "&#63;", "?;"},
      {"DecodeQuote34", DecodeQuote34, "&#34x&#34", "\"x\""},
      {"DecodePercent", DecodePercent, "&#37;", "%;"},
      {"DecodeQuotEntity", DecodeQuotEntity, "&quot;", "\""},
      {"DecodeQuotEntity", DecodeQuotEntity, "&quot &QUOT;", "\" \";"},
      {"DecodeAmpersand", DecodeAmpersand, "&#38#38", "&"},
      {"DecodeOpenParen", DecodeOpenParen, "&#40&#40", "(("},
      {"DecodeCloseParen", DecodeCloseParen, "&#41;", ");"},
      {"DecodeSemicolon", DecodeSemicolon, "a&#59b", "a;b"},
      {"DecodePercent", DecodePercent, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.code(c.in), c.out) << c.name << " of " << c.in;
}

TEST(Entities, ReplacementThatFormsANewCodeIsReplacedToo) {
  // Each "&" produced, with the "#38" after it, forms "&#38" again, so "&#38#38#38" collapses to a
  // single "&".
  EXPECT_EQ(DecodeAmpersand("&#38#38#38"), "&");
  EXPECT_EQ(DecodeAmpersand("&#3&#388"), "&#3&8");  // no new code formed
  // A nested quote needs DecodeAmpersand first: "&#38quot;" becomes "&quot;", which
  // DecodeQuotEntity turns into a quote.
  EXPECT_EQ(DecodeQuotEntity(DecodeAmpersand("&#38quot;")), "\"");
}

TEST(Entities, NestedQuoteRoundTrip) {
  // The double-byte GBK bytes inside the call must pass through every coder unchanged.
  const std::string text = "call(\"\xD6\xD0\")";
  EXPECT_EQ(DecodeQuotEntity(DecodeAmpersand(EncodeQuotNested(text))), text);
  EXPECT_EQ(DecodeQuotEntity(EncodeQuotEntity(text)), text);
  // The parentheses are encoded one after the other and decoded in reverse order.
  EXPECT_EQ(DecodeOpenParen(DecodeCloseParen(EncodeCloseParen(EncodeOpenParen(text)))), text);
  // Two CR LF pairs in a row each come back intact.
  EXPECT_EQ(DecodeLineBreaks(EncodeLineBreaks("a\r\n\r\nb")), "a\r\n\r\nb");
}
