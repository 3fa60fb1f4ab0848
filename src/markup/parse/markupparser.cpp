/*
 * Turns markup text into the blocks of a TSimpleCellItem flow. Run alternates between cutting a
 * tag and cutting text from source_. Text is routed to any open collector (title, version, select,
 * SVG, control or ruby) or else becomes a text run through makeRun. Tags are matched against
 * kTags, and the first matching rule handles them. Running state, such as the font and format
 * stacks, link, hint, set id, form name and alternate colour, is copied into each run when it is
 * made. makeRun and table move nextX_, nextY_ and nextLine_ so that each block starts where the
 * previous one ended.
 */
#include "markup/parse/markupparser.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "markup/parse/entities.h"
#include "markup/layout/htmltable.h"
#include "markup/layout/linepropertylist.h"
#include "markup/styles/markupcolor.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/simpletextitem.h"
#include "markup/parse/tagattributes.h"
#include "markup/parse/tagcutters.h"
#include "platform/font.h"
#include "base/gbk.h"
#include "base/sysutils.h"

namespace {

constexpr auto npos = std::string_view::npos;

// Attributes of FORM and TABLE: names compared in upper case, values as
// written.
std::vector<TTagAttribute> readTagAttributes(std::string_view tag) {
  // Quotes and percent codes are decoded before the attributes are read.
  auto attributes = ReadAttributes(DecodeQuoteAndPercent(TagAttributeText(tag)));
  for (TTagAttribute& a : attributes) a.Name = gbk::upper(a.Name);
  return attributes;
}

// Attributes of FONT and ARBI_FONT: names and values in upper case.
std::vector<TTagAttribute> readUpperTagAttributes(std::string_view tag) {
  return ReadAttributes(gbk::upper(DecodeQuoteAndPercent(TagAttributeText(tag))));
}

// Attributes of MAP, A and HINT: quoted values only.
std::vector<TTagAttribute> readQuotedTagAttributes(std::string_view tag, bool decode) {
  std::string text = TagAttributeText(tag);
  auto attributes = ReadQuotedAttributes(decode ? DecodeQuoteAndPercent(text) : text);
  for (TTagAttribute& a : attributes) a.Name = gbk::upper(a.Name);
  return attributes;
}

// A DIV length: pixels, or "n%" of the flow's width.
int divLength(std::string_view value, int width) {
  std::string_view v = TrimView(value);
  // For example, "50%" of a width of 600 gives 300; the division truncates.
  if (!v.empty() && v.back() == '%') return StrToInt(v.substr(0, v.size() - 1)) * width / 100;
  return StrToInt(v);
}

}  // namespace

struct TMarkupParser::TagRule {
  std::string_view name;
  bool exact;          // else a prefix of the upper-case tag text
  bool ignoredInRuby;  // dropped without a message inside a RUBY element
  // The handler gets the tag text in its original case; only the matching uses the upper-case
  // copy.
  void (TMarkupParser::*handle)(std::string_view tag);
};

// The first matching rule wins. Prefix rules ending in a blank, such as "HR ", need an attribute
// part. Prefix rules without one, such as "TITLE", "SCRIPT" or "/FORM", also match longer tag
// names. "B" is exact, so "BR" never reaches bold.
const TMarkupParser::TagRule TMarkupParser::kTags[] = {
    {"CENTER", true, false, &TMarkupParser::center},
    {"/CENTER", true, false, &TMarkupParser::uncenter},
    {"BR", true, false, &TMarkupParser::lineBreak},
    {"HR ", false, false, &TMarkupParser::rule},
    {"SPEC ", false, false, &TMarkupParser::symbol},
    {"FORM ", false, false, &TMarkupParser::form},
    {"/FORM", false, false, &TMarkupParser::endForm},
    {"TABLE ", false, false, &TMarkupParser::table},
    {"FRAMESET ", false, false, &TMarkupParser::frameset},
    {"SCRIPT", false, false, &TMarkupParser::script},
    {"STYLE ", false, false, &TMarkupParser::style},
    {"EXIT", false, false, &TMarkupParser::endParse},
    {"WINDOW_MIN_WIDTH ", false, false, &TMarkupParser::minWidth},
    {"FIXWINDOW", false, false, &TMarkupParser::fixWindow},
    {"CANSIZE", false, false, &TMarkupParser::canSize},
    {"TITLE", false, false, &TMarkupParser::title},
    {"/TITLE", false, false, &TMarkupParser::endTitle},
    {"VERSION", false, false, &TMarkupParser::version},
    {"/VERSION", false, false, &TMarkupParser::endVersion},
    {"FONT ", false, true, &TMarkupParser::font},
    {"/FONT", true, true, &TMarkupParser::popFont},
    {"B", true, true, &TMarkupParser::bold},
    {"I", true, true, &TMarkupParser::italic},
    {"U", true, true, &TMarkupParser::underline},
    {"S", true, true, &TMarkupParser::strikeOut},
    {"/B", true, true, &TMarkupParser::popFont},
    {"/I", true, true, &TMarkupParser::popFont},
    {"/U", true, true, &TMarkupParser::popFont},
    {"/S", true, true, &TMarkupParser::popFont},
    {"SUP", true, true, &TMarkupParser::superscript},
    {"/SUP", true, true, &TMarkupParser::endSuperscript},
    {"SUB", true, true, &TMarkupParser::subscript},
    {"/SUB", true, true, &TMarkupParser::popFont},
    {"DIV ", false, true, &TMarkupParser::div},
    {"/DIV", true, true, &TMarkupParser::endDiv},
    {"A ", false, true, &TMarkupParser::link},
    {"/A", true, true, &TMarkupParser::endLink},
    {"HINT ", false, true, &TMarkupParser::hint},
    {"/HINT", true, true, &TMarkupParser::endHint},
    {"SETID ", false, true, &TMarkupParser::setId},
    {"/SETID", true, true, &TMarkupParser::endSetId},
    {"ARBI_FONT ", false, false, &TMarkupParser::arbiFont},
    {"/ARBI_FONT", true, false, &TMarkupParser::endArbiFont},
    {"MAP ", false, true, &TMarkupParser::map},
    {"/MAP", true, true, &TMarkupParser::endMap},
    {"AREA ", false, true, &TMarkupParser::area},
    {"OPTION ", false, false, &TMarkupParser::option},
    {"/OPTION", false, false, &TMarkupParser::nothing},
    {"INPUT ", false, false, &TMarkupParser::input},
    {"SELECT ", false, false, &TMarkupParser::select},
    {"/SELECT", false, false, &TMarkupParser::endSelect},
    {"TEXTAREA ", false, false, &TMarkupParser::textArea},
    {"GRIDOBJECT ", false, false, &TMarkupParser::gridObject},
    {"SELFSVG ", false, false, &TMarkupParser::selfSvg},
    {"/SELFSVG", false, false, &TMarkupParser::endSelfSvg},
    {"SELFCONTROL ", false, false, &TMarkupParser::selfControl},
    {"/SELFCONTROL", false, false, &TMarkupParser::endSelfControl},
    {"DEFINEITEM ", false, false, &TMarkupParser::defineItem},
    {"BOARDSHOW ", false, false, &TMarkupParser::boardShow},
    {"BOARDINPUT ", false, false, &TMarkupParser::boardInput},
    {"IMAGE ", false, false, &TMarkupParser::image},
    {"IMG ", false, false, &TMarkupParser::image},
    {"RUBY", true, false, &TMarkupParser::ruby},
};

TMarkupParser::TMarkupParser(TSimpleCellItem& flow, std::string_view text) : flow_(flow), source_(text) {
  // The flow's own font and format become the bottom entries of the two stacks, and the block
  // background starts as white.
  font_ = {flow.FontName, flow.FontSize, flow.FontColor, flow.FontStyle};
  fonts_.Push(font_);
  vertAlign_ = flow.VertAlign;
  format_ = {flow.MarginLeft, flow.MarginRight, flow.TextIndent, flow.LineHeight, clWhite};
  formats_.Push(format_);
  altColor_ = flow.FontColor;
  // A flow that already has blocks continues where they ended.
  nextX_ = flow.EndX();
  nextY_ = flow.EndY();
  nextLine_ = flow.LastLine();
}

void TMarkupParser::Run() {
  // Parsing stops at the end of the source or once a handler sets ended_.
  while (!source_.AtEnd() && !ended_) {
    if (source_.AtTag()) {
      // SCRIPT output that the parse has passed no longer counts as a level.
      std::size_t remaining = source_.Remaining();
      while (!scriptOutputs_.empty() && remaining <= scriptOutputs_.back()) scriptOutputs_.pop_back();
      handleTag(source_.CutTag());
    } else {
      routeText(DecodeGT(DecodeLT(source_.CutText())));
    }
  }
  // A parse ended by EXIT or FRAMESET leaves the flow's end position and height unchanged.
  if (!ended_) finish();
}

void TMarkupParser::finish() {
  // A flow that made no blocks ends where it starts: at its left edge, top and first line.
  bool made = !flow_.blocks_.empty();
  flow_.endX_ = made ? nextX_ : flow_.Left;
  flow_.endY_ = made ? nextY_ : flow_.Top;
  flow_.lastLine_ = made ? nextLine_ : flow_.FirstLine;
  int lastLineHeight = flow_.LineList ? flow_.LineList->GetLineHeight(flow_.lastLine_) : 0;
  // For example, a last-line height of 16, endY 100, LineHeight 4 and Top 20 give 16 + 100 + 4 −
  // 20 + 1 = 101.
  flow_.Height = lastLineHeight + flow_.endY_ + flow_.LineHeight - flow_.Top + 1;
}

void TMarkupParser::message(std::string text) {
  // Without a message handler the text is dropped.
  if (flow_.OnMessage) flow_.OnMessage(text);
}

void TMarkupParser::routeText(std::string_view piece) {
  // Only the first open collector receives the text. Title and version keep just their last piece,
  // while the others append each piece followed by ';'.
  if (version_.on) {
    version_.text = piece;
  } else if (title_.on) {
    title_.text = piece;
  } else if (select_.on) {
    select_.text.append(piece).push_back(';');
  } else if (selfSvg_.on) {
    selfSvg_.text.append(piece).push_back(';');
  } else if (selfControl_.on) {
    selfControl_.text.append(piece).push_back(';');
  } else if (ruby_.inside) {
    // Inside ruby, each piece is prefixed with "$$$$". Text inside RP is dropped. Text outside RB
    // and RT goes to the base, unless it is empty or comes after /RTC.
    std::string marked = "$$$$" + std::string(piece);
    if (ruby_.rp) return;
    if (ruby_.rb)
      rubyText_.Base += marked;
    else if (ruby_.upperRt)
      rubyText_.Upper += marked;
    else if (ruby_.lowerRt)
      rubyText_.Lower += marked;
    else if (!piece.empty() && !ruby_.rtcClosed)
      rubyText_.Base += marked;
  } else {
    makeRun(std::string(piece), Takes::Text);
  }
}

void TMarkupParser::handleTag(std::string_view tag) {
  std::string upper = gbk::upper(tag);
  // Ruby's own tags come first. Inside ruby, a table tag marked ignoredInRuby is dropped, and an
  // unknown tag sends no message.
  if (ruby_.inside && handleRubyTag(upper)) return;
  for (const TagRule& rule : kTags) {
    if (rule.exact ? upper == rule.name : upper.starts_with(rule.name)) {
      if (ruby_.inside && rule.ignoredInRuby) return;
      (this->*rule.handle)(tag);
      return;
    }
  }
  // An unknown tag outside ruby is passed on as a message in its original case.
  if (!ruby_.inside) message(std::string(tag));
}

bool TMarkupParser::handleRubyTag(std::string_view upper) {
  if (upper == "RP") ruby_.rp = true;
  else if (upper == "/RP") ruby_.rp = false;
  else if (upper == "RB") ruby_.rb = true;
  else if (upper == "/RB") ruby_.rb = false;
  else if (upper == "RBC" || upper == "/RBC" || upper == "RTC") {
  } else if (upper == "/RTC") {
    ruby_.rtcClosed = true;
  } else if (upper == "RT" || upper == "/RT") {
    (ruby_.rtcClosed ? ruby_.lowerRt : ruby_.upperRt) = upper == "RT";
  } else if (upper == "/RUBY") {
    // The whole element becomes one run with three parts separated by "(***)". Clearing the flags
    // ends ruby mode. A RUBY tag met inside ruby restarts collection, because ruby() clears both
    // the text and the flags.
    makeRun("%0%" + rubyText_.Base + "(***)" + rubyText_.Upper + "(***)" + rubyText_.Lower, Takes::HintOnly);
    ruby_ = {};
  } else {
    return false;
  }
  return true;
}

TSimpleTextItem& TMarkupParser::makeRun(std::string text, Takes takes, bool lineBreak) {
  // The first block of a flow starts at the flow's top and first line; later blocks start where
  // the parser left off.
  bool first = flow_.blocks_.empty();
  auto run = std::make_unique<TSimpleTextItem>();
  run->SetTop(first ? flow_.Top : nextY_);
  run->SetFirstLine(first ? flow_.FirstLine : nextLine_);
  // The first-line offset is the indent at the start of the flow or after a break. Otherwise it is
  // the previous end X less the flow's left edge and margin; for example, 150 − 10 − 20 gives 120.
  run->SetFirstLineOffset(first || lineBreak ? format_.TextIndent : nextX_ - flow_.Left - format_.MarginLeft);
  run->SetLeft(flow_.Left);
  run->SetWidth(flow_.Width);
  run->SetMarginLeft(format_.MarginLeft);
  run->SetMarginRight(format_.MarginRight);
  run->SetLineHeight(format_.LineHeight);
  run->BackColor = format_.BackColor;
  run->Align = flow_.Align;
  run->FontName = run->AltFontName = font_.FontName;
  run->FontSize = run->AltFontSize = font_.FontSize;
  run->FontColor = run->AltFontColor = font_.FontColor;
  run->FontStyle = run->AltFontStyle = font_.FontStyle;
  run->VertAlign = static_cast<std::uint8_t>(vertAlign_);
  run->LineList = flow_.LineList;
  run->Canvas = flow_.Canvas();
  run->Events = &flow_;
  run->Hint = flow_.DefaultHint;
  // Object runs (Takes::Nothing) keep the flow's default hint, and other runs take the current
  // HINT text. Only Takes::Text runs also take the set id, the style class and, inside ARBI_FONT,
  // the alternate colour.
  if (takes != Takes::Nothing) run->Hint = hint_;
  if (takes == Takes::Text) {
    run->SetId = setId_;
    run->StyleClass = styleClass_;
    if (altOn_) run->AltFontColor = altColor_;
  }
  // The text is laid out here, and that layout gives the end position the next block starts from.
  run->SetText(std::move(text));
  nextX_ = run->EndX();
  nextY_ = run->EndY();
  nextLine_ = run->LastLine();
  // Link target and address are set on every kind of run, whatever `takes` is.
  run->Href = href_;
  run->Target = target_;
  flow_.blocks_.emplace_back(std::move(run));
  // The reference points to the run now owned by blocks_.
  return *flow_.blocks_.back().Run;
}

void TMarkupParser::makeObjectRun(std::string text) { makeRun(std::move(text), Takes::Nothing); }

void TMarkupParser::readFont() {
  // When Top gives nothing, font_ keeps its current value.
  if (auto top = fonts_.Top()) font_ = *top;
}

void TMarkupParser::readFormat() {
  if (auto top = formats_.Top()) format_ = *top;
}

void TMarkupParser::pushStyle(int bit) {
  // A style bit that is already set pushes nothing.
  if (font_.FontStyle & bit) return;
  font_.FontStyle |= bit;
  fonts_.Push(font_);
}

// --- Tags that make blocks or send directives ---

void TMarkupParser::center(std::string_view) { flow_.Align = 2; }
void TMarkupParser::uncenter(std::string_view) { flow_.Align = 0; }
// The break flag gives this "\r" run the text indent as its first-line offset.
void TMarkupParser::lineBreak(std::string_view) { makeRun("\r", Takes::HintOnly, true); }
// HR and SPEC become runs made of a three-character marker followed by the tag text after its
// first blank.
void TMarkupParser::rule(std::string_view tag) { makeRun("&#$" + std::string(AfterFirstBlank(tag)), Takes::HintOnly); }
void TMarkupParser::symbol(std::string_view tag) { makeRun("&#*" + std::string(AfterFirstBlank(tag)), Takes::HintOnly); }

void TMarkupParser::form(std::string_view tag) {
  std::string method, action, name;
  for (const TTagAttribute& a : readTagAttributes(tag)) {
    if (a.Name == "METHOD") method = a.Value;
    else if (a.Name == "ACTION") action = a.Value;
    else if (a.Name == "NAME") name = a.Value;
  }
  // The owner answers the form's name.
  std::string text = "FORM " + name + "$" + method + "$" + action;
  if (flow_.OnMessage) flow_.OnMessage(text);
  formName_ = text;
  formAction_ = action;
}

void TMarkupParser::endForm(std::string_view) {
  formName_.clear();
  formAction_.clear();
}

void TMarkupParser::table(std::string_view tag) {
  std::string widthText = "100%", alignText, borderText = "0";
  for (const TTagAttribute& a : readTagAttributes(tag)) {
    if (a.Name == "WIDTH") widthText = a.Value;
    else if (a.Name == "ALIGN") alignText = a.Value;
    else if (a.Name == "BORDER") borderText = a.Value;
  }
  int inner = flow_.Width - format_.MarginLeft - format_.MarginRight;
  std::string_view w = TrimView(widthText);
  // For example, "80%" of an inner width of 500 gives 400; a plain number is taken as pixels.
  int tableWidth = !w.empty() && w.back() == '%' ? StrToInt(w.substr(0, w.size() - 1)) * inner / 100 : StrToInt(w);
  std::string align = gbk::upper(alignText);
  int offset = flow_.Left;  // LEFT, and any value that is no alignment
  if (align == "CENTER")
    offset = flow_.Left + (inner - tableWidth) / 2;
  else if (align == "RIGHT")
    offset = flow_.Left + flow_.Width - tableWidth;
  int border = StrToInt(borderText);

  // The nested content is cut from the source even when no table is made, so a table too deep for
  // kMaxNesting is dropped together with its content.
  std::string content = source_.CutNested("table");
  if (content.empty() || flow_.NestingLevel >= TSimpleCellItem::kMaxNesting) return;

  bool first = flow_.blocks_.empty();
  auto t = std::make_unique<THTMLTable>();
  // The table takes the flow's events, except that objects inside it are not reported through
  // OnObjectPlaced.
  t->Events = flow_;
  t->Events.OnObjectPlaced = nullptr;
  t->Canvas = flow_.Canvas();
  t->Border = border;
  t->Top = first ? flow_.Top : nextY_;
  // The offset already includes the flow's left edge, and the left margin is added on top of it.
  t->Left = format_.MarginLeft + offset;
  t->Width = tableWidth;
  t->WidthText = widthText;
  t->AlignText = alignText;
  t->MarginLeft = format_.MarginLeft;
  t->MarginRight = format_.MarginRight;
  t->TextIndent = format_.TextIndent;
  t->LineHeight = format_.LineHeight;
  t->BackColor = format_.BackColor;
  t->Font = {font_.FontName, font_.FontSize, static_cast<std::uint8_t>(vertAlign_), font_.FontColor, font_.FontStyle};
  t->Hint = hint_;
  t->NestingLevel = flow_.NestingLevel;
  t->ParseRows(content);
  // After a table, text starts at the flow's left edge just below the table. The line number is
  // reset only when the table opens the flow.
  if (first) nextLine_ = flow_.FirstLine;
  nextX_ = flow_.Left;
  nextY_ = t->Top + t->Height;
  flow_.blocks_.emplace_back(std::move(t));
}

void TMarkupParser::frameset(std::string_view tag) {
  // The frameset's tag and nested content go to OnPageBlock as one block, and parsing ends without
  // finish().
  std::string block = "&&&@@@" + std::string(tag) + ">" + source_.CutNested("frameset");
  if (flow_.OnPageBlock) flow_.OnPageBlock(block);
  ended_ = true;
}

void TMarkupParser::script(std::string_view) {
  // The script body is cut even when the nesting limit then drops it.
  std::string block = source_.CutBeforeTag("/script");
  // Output that prints scripts again would otherwise never end.
  if (scriptOutputs_.size() >= kMaxScriptNesting) return;
  // What block holds after the handler is parsed next, in front of the rest of the source.
  if (flow_.OnPageBlock) flow_.OnPageBlock(block);
  if (block.empty()) return;
  // Recording the count before prepending lets Run drop this level once the output has been
  // parsed.
  scriptOutputs_.push_back(source_.Remaining());
  source_.Prepend(block);
}

void TMarkupParser::style(std::string_view) {
  std::string block = "STYLE " + source_.CutBeforeTag("/style");
  if (flow_.OnPageBlock) flow_.OnPageBlock(block);
}

void TMarkupParser::endParse(std::string_view) {
  // Both the parse source and the flow's own source are emptied, and ended_ skips finish().
  source_.Clear();
  flow_.source_.clear();
  ended_ = true;
}

void TMarkupParser::minWidth(std::string_view tag) { message("MINWIDTH " + std::string(AfterFirstBlank(tag))); }

void TMarkupParser::fixWindow(std::string_view tag) {
  std::string text = Trim(tag);
  std::size_t blank = gbk::find(text, ' ');
  // Any text after the first blank of the trimmed tag is passed on as FIXWINDOW's argument.
  message(blank == npos ? "FIXWINDOW" : "FIXWINDOW " + text.substr(blank + 1));
}

void TMarkupParser::canSize(std::string_view) { message("CANSIZE"); }

void TMarkupParser::title(std::string_view) { title_ = {true, "", ""}; }

void TMarkupParser::endTitle(std::string_view) {
  title_.on = false;
  // An empty title sends no message.
  if (!title_.text.empty()) message("TITLE " + title_.text);
  title_.text.clear();
}

void TMarkupParser::version(std::string_view) { version_ = {true, "", ""}; }

void TMarkupParser::endVersion(std::string_view) {
  version_.on = false;
  if (!version_.text.empty()) message("VERSION " + version_.text);
  version_.text.clear();
}

// --- Tags that change the running state ---

void TMarkupParser::font(std::string_view tag) {
  // An attribute that is absent, or holds an empty name, size -1 or colour
  // -1, keeps the current value.
  Pfontnode pushed = font_;
  for (const TTagAttribute& a : readUpperTagAttributes(tag)) {
    if (a.Name == "NAME" && !a.Value.empty()) {
      // Values were upper-cased with the names, so the font name is stored in upper case.
      pushed.FontName = a.Value;
    } else if (a.Name == "SIZE") {
      int size = StrToInt(a.Value);
      if (size != -1) pushed.FontSize = size;
    } else if (a.Name == "COLOR") {
      TColor colour = ReadMarkupColor(a.Value);
      if (colour != -1) pushed.FontColor = colour;
    }
  }
  // readFont then makes the pushed entry the current font.
  fonts_.Push(pushed);
  readFont();
}

void TMarkupParser::popFont(std::string_view) {
  fonts_.Pop();
  readFont();
}

void TMarkupParser::bold(std::string_view) { pushStyle(fsBold); }
void TMarkupParser::italic(std::string_view) { pushStyle(fsItalic); }
void TMarkupParser::underline(std::string_view) { pushStyle(fsUnderline); }
void TMarkupParser::strikeOut(std::string_view) { pushStyle(fsStrikeOut); }

void TMarkupParser::superscript(std::string_view) {
  // The size is halved, rounding the loss down; 11 becomes 11 − 5 = 6.
  font_.FontSize -= font_.FontSize / 2;
  vertAlign_ = 2;
  fonts_.Push(font_);
}

void TMarkupParser::endSuperscript(std::string_view tag) {
  popFont(tag);
  // The vertical alignment returns to 0, not to the value it had before SUP.
  vertAlign_ = 0;
}

void TMarkupParser::subscript(std::string_view) {
  // The placement stays: the smaller text sits at the bottom of the line.
  font_.FontSize -= font_.FontSize / 2;
  fonts_.Push(font_);
}

void TMarkupParser::div(std::string_view tag) {
  std::string text = DecodeQuoteAndPercent(TagAttributeText(tag));
  std::size_t open = gbk::find(text, '"');
  // The style text lies between the first two double quotes. Without a closing quote it runs to
  // the end, and without any quote it is empty.
  std::size_t close = open == npos ? npos : gbk::find(text, '"', open + 1);
  std::string_view styleText =
      open == npos ? std::string_view{} : std::string_view(text).substr(open + 1, close == npos ? npos : close - open - 1);
  // Lengths that are absent, or -1, keep the current ones; the background
  // is not inherited.
  TBlockFormat pushed = format_;
  pushed.BackColor = clWhite;
  auto length = [](int& field, int value) {
    if (value != -1) field = value;
  };
  // The style text is read as "key:value" pairs separated by ';', and a pair without ':' is
  // skipped. For example, "margin-left:10%;line-height:20" in a flow 400 wide gives MarginLeft 40
  // and LineHeight 20.
  while (!styleText.empty()) {
    std::size_t semicolon = gbk::find(styleText, ';');
    std::string_view pair = styleText.substr(0, semicolon);
    styleText = semicolon == npos ? std::string_view{} : styleText.substr(semicolon + 1);
    std::size_t colon = gbk::find(pair, ':');
    if (colon == npos) continue;
    std::string key = gbk::upper(Trim(pair.substr(0, colon)));
    std::string_view value = pair.substr(colon + 1);
    if (key == "MARGIN-LEFT") length(pushed.MarginLeft, divLength(value, flow_.Width));
    else if (key == "MARGIN-RIGHT") length(pushed.MarginRight, divLength(value, flow_.Width));
    else if (key == "TEXT-INDENT") length(pushed.TextIndent, divLength(value, flow_.Width));
    else if (key == "LINE-HEIGHT") length(pushed.LineHeight, StrToInt(Trim(value)));
    else if (key == "BACKGROUND-COLOR") pushed.BackColor = ReadMarkupColor(Trim(value));
  }
  formats_.Push(pushed);
  readFormat();
}

void TMarkupParser::endDiv(std::string_view) {
  formats_.Pop();
  readFormat();
}

void TMarkupParser::link(std::string_view tag) {
  // An attribute that is absent keeps the value from an earlier link.
  for (const TTagAttribute& a : readQuotedTagAttributes(tag, true)) {
    if (a.Name == "HREF") href_ = a.Value;
    else if (a.Name == "TARGET") target_ = a.Value;
    else if (a.Name == "CLASS") styleClass_ = a.Value;
  }
}

void TMarkupParser::endLink(std::string_view) {
  href_.clear();
  target_.clear();
  styleClass_.clear();
}

void TMarkupParser::hint(std::string_view tag) {
  for (const TTagAttribute& a : readQuotedTagAttributes(tag, true)) {
    // CONTENT is appended to any hint already open, and METHOD puts ":method:" in front; either
    // order gives ":method:content".
    if (a.Name == "CONTENT") hint_ += a.Value;
    else if (a.Name == "METHOD") hint_ = ":" + a.Value + ":" + hint_;
  }
}

void TMarkupParser::endHint(std::string_view) { hint_.clear(); }

void TMarkupParser::setId(std::string_view tag) {
  std::string_view id = TrimView(AfterFirstBlank(tag));
  // At most one double quote is removed from each end of the id.
  if (!id.empty() && id.front() == '"') id.remove_prefix(1);
  if (!id.empty() && id.back() == '"') id.remove_suffix(1);
  setId_ = std::string(id);
}

void TMarkupParser::endSetId(std::string_view) { setId_.clear(); }

void TMarkupParser::arbiFont(std::string_view tag) {
  // NAME and SIZE are read too, but only the colour reaches the runs.
  for (const TTagAttribute& a : readUpperTagAttributes(tag))
    if (a.Name == "COLOR") altColor_ = ReadMarkupColor(a.Value);
  // Without a COLOR attribute, runs still take the alternate colour, which keeps its last value
  // (at first the flow's font colour).
  altOn_ = true;
}

void TMarkupParser::endArbiFont(std::string_view) { altOn_ = false; }

void TMarkupParser::map(std::string_view tag) {
  for (const TTagAttribute& a : readQuotedTagAttributes(tag, false)) {
    if (a.Name != "NAME") continue;
    mapName_ = a.Value;
    // Each NAME announces a map with code 0 and empty text; AREA entries later send code 4.
    if (flow_.OnDefineMap) flow_.OnDefineMap(mapName_, 0, "");
  }
  insideMap_ = true;
}

void TMarkupParser::endMap(std::string_view) {
  insideMap_ = false;
  mapName_.clear();
}

void TMarkupParser::area(std::string_view tag) {
  // An AREA outside a named MAP, or without a map handler, is ignored.
  if (!insideMap_ || mapName_.empty() || !flow_.OnDefineMap) return;
  flow_.OnDefineMap(mapName_, 4, Trim(AfterFirstBlank(DecodeQuoteAndPercent(tag))));
}

void TMarkupParser::option(std::string_view tag) {
  // An OPTION outside SELECT is ignored. Inside it, the value after the first attribute name is
  // upper-cased and added with a ';'.
  if (!select_.on) return;
  std::string text = TagAttributeText(tag);
  CutAttributeName(text);
  select_.text += gbk::upper(CutAttributeValue(text)) + ";";
}

void TMarkupParser::nothing(std::string_view) {}

// --- Object tags ---

void TMarkupParser::input(std::string_view tag) {
  // Outside a form the marker is "%3%", and inside one it is "%^%" followed by the form string.
  makeObjectRun(formName_.empty() ? "%3% " + std::string(tag) : "%^%" + formName_ + " " + std::string(tag));
}

void TMarkupParser::select(std::string_view tag) { select_ = {true, "", std::string(tag)}; }

void TMarkupParser::endSelect(std::string_view) {
  if (!select_.on) return;
  // std::exchange takes the collected data and closes the collector in one step; a /SELECT with no
  // open SELECT does nothing.
  Collector s = std::exchange(select_, {});
  makeObjectRun("%1%" + formName_ + " " + s.tag + "%1%" + s.text);
}

void TMarkupParser::textArea(std::string_view tag) {
  std::string decoded = DecodeQuoteAndPercent(tag);
  // The body up to /textarea is taken as raw text, without routing or decoding.
  std::string content = source_.CutBeforeTag("/textarea");
  makeObjectRun(formName_.empty() ? "%2% " + decoded + "%2%" + content
                                  : "%&%" + formName_ + " " + decoded + "%&%" + content);
}

void TMarkupParser::gridObject(std::string_view tag) {
  std::string decoded = DecodeQuoteAndPercent(tag);
  makeObjectRun("%5% " + decoded + "%5%" + source_.CutBeforeTag("/gridobject"));
}

void TMarkupParser::selfSvg(std::string_view tag) { selfSvg_ = {true, "", DecodeQuoteAndPercent(tag)}; }

void TMarkupParser::endSelfSvg(std::string_view) {
  if (!selfSvg_.on) return;
  Collector s = std::exchange(selfSvg_, {});
  makeObjectRun("%4%" + formName_ + " " + s.tag + "%4%" + s.text);
}

void TMarkupParser::selfControl(std::string_view tag) { selfControl_ = {true, "", DecodeQuoteAndPercent(tag)}; }

void TMarkupParser::endSelfControl(std::string_view) {
  if (!selfControl_.on) return;
  Collector s = std::exchange(selfControl_, {});
  makeObjectRun("%@%" + formName_ + " " + s.tag + "%@%" + s.text);
}

void TMarkupParser::defineItem(std::string_view tag) {
  std::string decoded = DecodeQuoteAndPercent(tag);
  makeObjectRun("%$%" + formName_ + " " + decoded + "%$%" + source_.CutBeforeTag("/defineitem"));
}

void TMarkupParser::boardShow(std::string_view tag) {
  bool first = flow_.blocks_.empty();
  std::string content = source_.CutBeforeTag("/boardshow");
  makeObjectRun("%~%" + formName_ + " " + std::string(tag) + "%~%" + content);
  // Text after a board continues on the board's line at the flow's left
  // edge, unless the board opens the flow.
  if (!first) nextX_ = flow_.Left;
}

void TMarkupParser::boardInput(std::string_view tag) {
  std::string content = source_.CutBeforeTag("/boardinput");
  makeObjectRun("%*%" + formName_ + " " + std::string(tag) + "%*%" + content);
}

void TMarkupParser::image(std::string_view tag) {
  // The run text is a three-character marker followed by the decoded tag after its first blank;
  // painting reads the picture's attributes from there.
  makeRun("%#%" + std::string(AfterFirstBlank(DecodeQuoteAndPercent(tag))), Takes::HintOnly);
}

void TMarkupParser::ruby(std::string_view) {
  // Any text and flags from an unclosed earlier ruby are discarded before collection starts.
  rubyText_ = {};
  ruby_ = {};
  ruby_.inside = true;
}
