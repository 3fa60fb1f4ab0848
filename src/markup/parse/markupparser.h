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

#include "markup/parse/markupsource.h"
#include "markup/parse/parsestacks.h"

class TSimpleCellItem;
class TSimpleTextItem;

class TMarkupParser {
public:
  TMarkupParser(TSimpleCellItem& flow, std::string_view text);
  // Parses the whole text into the flow. Throws EConvertError for a number
  // or colour that cannot be read; the blocks made before stay.
  void Run();

  // How deep SCRIPT output may hold further SCRIPT blocks.
  static constexpr int kMaxScriptNesting = 64;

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

  void routeText(std::string_view piece);
  void handleTag(std::string_view tag);
  bool handleRubyTag(std::string_view upper);
  void message(std::string text);
  void finish();

  // Makes a run from the running state and lays it out.
  TSimpleTextItem& makeRun(std::string text, Takes takes, bool lineBreak = false);
  void makeObjectRun(std::string text);
  void readFont();
  void readFormat();
  void pushStyle(int bit);

  // Tags that make blocks or send directives.
  void center(std::string_view tag);
  void uncenter(std::string_view tag);
  void lineBreak(std::string_view tag);
  void rule(std::string_view tag);
  void symbol(std::string_view tag);
  void form(std::string_view tag);
  void endForm(std::string_view tag);
  void table(std::string_view tag);
  void frameset(std::string_view tag);
  void script(std::string_view tag);
  void style(std::string_view tag);
  void endParse(std::string_view tag);
  void minWidth(std::string_view tag);
  void fixWindow(std::string_view tag);
  void canSize(std::string_view tag);
  void title(std::string_view tag);
  void endTitle(std::string_view tag);
  void version(std::string_view tag);
  void endVersion(std::string_view tag);
  // Tags that change the running state.
  void font(std::string_view tag);
  void popFont(std::string_view tag);
  void bold(std::string_view tag);
  void italic(std::string_view tag);
  void underline(std::string_view tag);
  void strikeOut(std::string_view tag);
  void superscript(std::string_view tag);
  void endSuperscript(std::string_view tag);
  void subscript(std::string_view tag);
  void div(std::string_view tag);
  void endDiv(std::string_view tag);
  void link(std::string_view tag);
  void endLink(std::string_view tag);
  void hint(std::string_view tag);
  void endHint(std::string_view tag);
  void setId(std::string_view tag);
  void endSetId(std::string_view tag);
  void arbiFont(std::string_view tag);
  void endArbiFont(std::string_view tag);
  void map(std::string_view tag);
  void endMap(std::string_view tag);
  void area(std::string_view tag);
  void option(std::string_view tag);
  void nothing(std::string_view tag);
  // Object tags.
  void input(std::string_view tag);
  void select(std::string_view tag);
  void endSelect(std::string_view tag);
  void textArea(std::string_view tag);
  void gridObject(std::string_view tag);
  void selfSvg(std::string_view tag);
  void endSelfSvg(std::string_view tag);
  void selfControl(std::string_view tag);
  void endSelfControl(std::string_view tag);
  void defineItem(std::string_view tag);
  void boardShow(std::string_view tag);
  void boardInput(std::string_view tag);
  void image(std::string_view tag);
  void ruby(std::string_view tag);

  TSimpleCellItem& flow_;
  TMarkupSource source_;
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
