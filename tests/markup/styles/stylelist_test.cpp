#include "markup/styles/stylelist.h"

#include <gtest/gtest.h>

#include "markup/styles/linkstate.h"
#include "platform/fakes/fakedialogs.h"

namespace {

struct Sheet {
  RecordingDialogs dialogs;
  ScopedService<DialogService> use{dialogs};
  TStyleList list;

  explicit Sheet(std::string_view text) { list.ParseStyleSheet(text); }
  const TLinkStyle& style(std::string_view name) {
    const TLinkStyle* s = list.FindStyle(name);
    if (!s) throw std::runtime_error("no style " + std::string(name));
    return *s;
  }
};

}  // namespace

TEST(StyleSheet, KeepsValuesExactlyAsWritten) {
  Sheet s("A:HOVER{COLOR:#0000FF} A{FONT-SIZE:12pt}");
  ASSERT_EQ(s.list.Count(), 1);
  EXPECT_EQ(s.style("A").Name, "A");
  EXPECT_EQ(s.style("A").Hover.Color, "#0000FF");
  EXPECT_EQ(s.style("A").Link.FontSize, "12pt");
  EXPECT_EQ(s.style("A").Link.Color, "");
  EXPECT_TRUE(s.dialogs.calls.empty());
}

TEST(StyleSheet, ReadsTheSelectorForms) {
  struct Case {
    const char* sheet;
    const char* style;  // nullptr: no style made
    TStyleFontItem TLinkStyle::*state;
  };
  const Case cases[] = {
      {"a.menu:visited{color:red}", "MENU", &TLinkStyle::Visited},
      {"A.Menu{color:red}", "MENU", &TLinkStyle::Link},
      {"a.menu:Hover{color:red}", "MENU", &TLinkStyle::Hover},
      {".menu a{color:red}", "MENU", &TLinkStyle::Link},
      {".menu a:active{color:red}", "MENU", &TLinkStyle::Active},
      {"a:visited{color:red}", "A", &TLinkStyle::Visited},
      {"a{color:red}", "A", &TLinkStyle::Link},
      {"span.menu{color:red}", nullptr, nullptr},
      {".menu{color:red}", nullptr, nullptr},
      {".menu  a{color:red}", nullptr, nullptr},
      {".menu span{color:red}", nullptr, nullptr},
      {"a:focus{color:red}", nullptr, nullptr},
      {"a.menu:focus{color:red}", nullptr, nullptr},
      {"p{color:red}", nullptr, nullptr},
      {"{color:red}", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    Sheet s(c.sheet);
    if (!c.style) {
      EXPECT_EQ(s.list.Count(), 0) << c.sheet;
      continue;
    }
    ASSERT_EQ(s.list.Count(), 1) << c.sheet;
    EXPECT_EQ(s.style(c.style).Name, c.style) << c.sheet;
    EXPECT_EQ((s.style(c.style).*c.state).Color, "red") << c.sheet;
  }
}

TEST(StyleSheet, SelectorListsShareTheDeclarations) {
  Sheet s("a:hover, a.menu , x{font-weight:bold}");
  EXPECT_EQ(s.list.Count(), 2);
  EXPECT_EQ(s.style("A").Hover.FontWeight, "bold");
  EXPECT_EQ(s.style("MENU").Link.FontWeight, "bold");
}

TEST(StyleSheet, ReadsEveryKey) {
  Sheet s(
      "a{font-family:\xCB\xCE\xCC\xE5;font-size:9;font-color:blue;background-color:#FFFF00;"
      "font-style:italic;font-weight:bold;text-decoration:none;margin:0}");
  const TStyleFontItem& link = s.style("A").Link;
  EXPECT_EQ(link, (TStyleFontItem{"\xCB\xCE\xCC\xE5", "9", "blue", "#FFFF00", "italic", "bold", "none"}));
}

TEST(StyleSheet, DeclarationsKeepBlanksAfterTheColonAndNeedNoFinalSemicolon) {
  Sheet s("a{ color: red ;font-size :9 }");
  EXPECT_EQ(s.style("A").Link.Color, " red");
  // The key is not trimmed: "FONT-SIZE " is no key.
  EXPECT_EQ(s.style("A").Link.FontSize, "");
}

TEST(StyleSheet, ALaterRuleReplacesAllSevenValues) {
  Sheet s("a{color:red;font-size:3} a{font-family:x}");
  EXPECT_EQ(s.style("A").Link, (TStyleFontItem{"x", "", "", "", "", "", ""}));
}

TEST(StyleSheet, ADeclarationWithoutColonKeepsTheStateAndIsReportedOnce) {
  Sheet s("a{color:red} a, a.menu{color:blue;;} a:hover{color:green}");
  EXPECT_EQ(s.dialogs.boxTexts(), (std::vector<std::string>{"error style string without :"}));
  EXPECT_EQ(s.style("A").Link.Color, "red");
  EXPECT_EQ(s.style("A").Hover.Color, "green");
  // The style of the faulty rule is made all the same.
  ASSERT_NE(s.list.FindStyle("MENU"), nullptr);
  EXPECT_EQ(s.style("MENU").Link.Color, "");
}

TEST(StyleSheet, AnEmptyRuleChangesNothing) {
  Sheet s("a{color:red} a{ }");
  EXPECT_EQ(s.style("A").Link.Color, "red");
  EXPECT_TRUE(s.dialogs.calls.empty());
}

TEST(StyleSheet, AnOpenRuleEndsTheReadingWithAMessage) {
  Sheet s("a{color:red} a.menu{color:blue");
  EXPECT_EQ(s.dialogs.boxTexts(), (std::vector<std::string>{"error style string"}));
  EXPECT_EQ(s.list.Count(), 1);
  EXPECT_EQ(s.style("A").Link.Color, "red");
}

TEST(StyleSheet, BracesInsideDoubleByteCharactersAreText) {
  // 0x81 0x7B is one character whose second byte is "{".
  Sheet s("a.x\x81\x7B{color:red}");
  ASSERT_EQ(s.list.Count(), 1);
  EXPECT_EQ(s.style("X\x81\x7B").Link.Color, "red");
}

TEST(StyleList, FindsStylesIgnoringCaseAndClears) {
  Sheet s(".menu a{color:red}");
  EXPECT_EQ(s.list.FindStyle("menu"), s.list.FindStyle("MENU"));
  EXPECT_NE(s.list.FindStyle("Menu"), nullptr);
  EXPECT_EQ(s.list.FindStyle("menus"), nullptr);
  s.list.Clear();
  EXPECT_EQ(s.list.Count(), 0);
  EXPECT_EQ(s.list.FindStyle("menu"), nullptr);
}

TEST(StyleList, AddTextStyleStoresTheStyleAndGivesItsIndex) {
  Sheet s("a{color:red}");
  auto style = std::make_unique<TNewTextStyle>();
  style->Name = "STYLE_0";
  style->Font = {"Times New Roma", 8, 0, 0xFFFFFF, 2};
  EXPECT_EQ(AddTextStyle(s.list, std::move(style)), 1);
  auto second = std::make_unique<TNewTextStyle>();
  second->Name = "a";
  EXPECT_EQ(AddTextStyle(s.list, std::move(second)), 2);
  EXPECT_EQ(AddTextStyle(s.list, nullptr), -1);
  EXPECT_EQ(s.list.Count(), 3);

  const TNewTextStyle* found = s.list.FindTextStyle("style_0");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Font.Size, 8);
  EXPECT_EQ(found->Flag, 1);
  // Each lookup finds only its own kind, even under a shared name.
  EXPECT_EQ(s.list.FindTextStyle("A"), &dynamic_cast<const TNewTextStyle&>(s.list[2]));
  EXPECT_EQ(s.list.FindStyle("A"), &dynamic_cast<const TLinkStyle&>(s.list[0]));
  EXPECT_EQ(s.list.FindStyle("STYLE_0"), nullptr);
}

// A link state's size sets the font's size from the number in front of its
// unit; a size of 0, which would draw the link one pixel high, and one
// without a number keep the size the run has.
TEST(LinkState, TheSizeOfAStateSetsTheFontUnlessItIsNoSize) {
  const struct {
    const char* size;
    int expected;
  } cases[] = {{"20pt", 20}, {" 9", 9}, {"0", 14}, {"0pt", 14}, {"pt", 14}};
  for (const auto& c : cases) {
    TStyleFontItem state;
    state.FontSize = c.size;
    TFont font;
    font.Size = 14;
    TColor background = clWhite;
    ApplyLinkState(state, font, background);
    EXPECT_EQ(font.Size, c.expected) << c.size;
  }
}
