#pragma once
// The one-pass parser of a flow's mark-up. It cuts the page at every tag:
// text between tags becomes a text run (or goes to the element collecting
// it), tags change the running font, format, link and form state, make
// tables, runs for line breaks, symbols, objects and ruby, or go to the
// owner as directives and page blocks. The state lives only while one text
// is parsed.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "markup/layout/parsestacks.h"
#include "markup/pagelengths.h"
#include "markup/parse/markupsource.h"

class TSimpleCellItem;
class TSimpleTextItem;

class TMarkupParser {
public:
  TMarkupParser(TSimpleCellItem& flow, std::string_view text);
  // Parses the whole text into the flow. A number or colour that cannot be
  // read is mended (see pagelengths.h) and told as a markup problem.
  void Run();

private:
  struct TagRule;
  static const TagRule kTags[];
  // What a run takes from the running state besides its link.
  enum class Takes { Text, HintOnly, Nothing };

  struct PrubyStructure {
    std::string Base;
    std::string Upper;
    std::string Lower;
  };
  struct RubyState {
    bool inside = false;
    bool rp = false;
    bool rb = false;
    bool upperRt = false;
    bool lowerRt = false;
    bool rtcClosed = false;
  };
  // An element whose text pieces are collected instead of shown.
  struct Collector {
    bool on = false;
    std::string text;
    std::string tag;  // the opening tag's text
  };

  // The font tags (FONT, B, ...) not closed yet, with where they stand.
  struct OpenTag {
    std::string name;
    std::size_t at;
  };
  std::vector<OpenTag> openFonts_;
  std::size_t textSize_ = 0;
  std::size_t tagAt_ = 0;  // where the tag being handled begins

  void RouteText(std::string_view piece);
  void HandleTag(std::string_view tag);
  // Keeps openFonts_ with the font tags as the font stack takes them.
  void NoteFontTag(std::string_view rule);
  bool HandleRubyTag(std::string_view upper);
  void Message(std::string text);
  // Reports a mistake at the tag being handled.
  void Problem(const std::string& what) const;
  void Finish();

  // Makes a run from the running state and lays it out.
  TSimpleTextItem& MakeRun(std::string text, Takes takes, bool lineBreak = false);
  void MakeObjectRun(std::string text);
  bool BeginsCentredLine() const;
  bool LineShowsUnder(int left, int width) const;
  void ReadFont();
  void ReadFormat();
  void PushStyle(int bit);

  // Tags that make blocks or send directives.
  void Center(std::string_view tag);
  void Uncenter(std::string_view tag);
  void LineBreak(std::string_view tag);
  void Rule(std::string_view tag);
  void Symbol(std::string_view tag);
  void Form(std::string_view tag);
  void EndForm(std::string_view tag);
  void Table(std::string_view tag);
  void Frameset(std::string_view tag);
  void Script(std::string_view tag);
  void Style(std::string_view tag);
  void EndParse(std::string_view tag);
  void MinWidth(std::string_view tag);
  void FixWindow(std::string_view tag);
  void CanSize(std::string_view tag);
  void Title(std::string_view tag);
  void EndTitle(std::string_view tag);
  void Version(std::string_view tag);
  void EndVersion(std::string_view tag);
  // Tags that change the running state.
  void Font(std::string_view tag);
  void PopFont(std::string_view tag);
  void Bold(std::string_view tag);
  void Italic(std::string_view tag);
  void Underline(std::string_view tag);
  void StrikeOut(std::string_view tag);
  void Superscript(std::string_view tag);
  void EndSuperscript(std::string_view tag);
  void Subscript(std::string_view tag);
  void Div(std::string_view tag);
  void EndDiv(std::string_view tag);
  void Link(std::string_view tag);
  void EndLink(std::string_view tag);
  void Hint(std::string_view tag);
  void EndHint(std::string_view tag);
  void SetId(std::string_view tag);
  void EndSetId(std::string_view tag);
  void ArbiFont(std::string_view tag);
  void EndArbiFont(std::string_view tag);
  void Map(std::string_view tag);
  void EndMap(std::string_view tag);
  void Area(std::string_view tag);
  void Option(std::string_view tag);
  void Nothing(std::string_view tag);
  // Object tags.
  void Input(std::string_view tag);
  void Select(std::string_view tag);
  void EndSelect(std::string_view tag);
  void TextArea(std::string_view tag);
  void GridObject(std::string_view tag);
  void SelfSvg(std::string_view tag);
  void EndSelfSvg(std::string_view tag);
  void SelfControl(std::string_view tag);
  void EndSelfControl(std::string_view tag);
  void DefineItem(std::string_view tag);
  void BoardShow(std::string_view tag);
  void BoardInput(std::string_view tag);
  void Image(std::string_view tag);
  void Ruby(std::string_view tag);

  TSimpleCellItem& flow_;
  TMarkupSource source_;
  // Hears of a value of a tag that did not read and was mended.
  markup::TValueMend mend_;
  bool ended_ = false;  // EXIT or FRAMESET: the parse ends without finishing

  // The current font and format are always the stacks' top entries while
  // the stacks hold any.
  TParseStack<Pfontnode> fonts_;
  Pfontnode font_;
  int vertAlign_ = 0;
  TParseStack<TBlockFormat> formats_;
  TBlockFormat format_;

  // Where the next block starts.
  int nextX_ = 0;
  int nextY_ = 0;
  int nextLine_ = 0;
  // The line at the continuation point holds something drawn (a flow that
  // continues earlier blocks counts as holding something).
  bool lineUsed_ = false;
  // A DIV began or ended while that line was still empty: the next run
  // starts the line with the new format's margin and indent.
  bool formatStartsLine_ = false;
  // A board that does not open the flow ends its line: what follows it
  // starts on the next line, as after a line break.
  bool boardEndsLine_ = false;

  std::string href_;
  std::string target_;
  std::string styleClass_;
  std::string hint_;
  std::string setId_;
  std::string formName_;
  std::string formAction_;
  std::string mapName_;
  bool insideMap_ = false;

  Collector title_;
  Collector version_;
  Collector select_;
  Collector selfSvg_;
  Collector selfControl_;

  PrubyStructure rubyText_;
  RubyState ruby_;

  TColor altColor_ = 0;
  bool altOn_ = false;

  // For each SCRIPT output being parsed: the bytes left after it.
  std::vector<std::size_t> scriptOutputs_;
};
