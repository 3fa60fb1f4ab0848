/*
 * Turns a flow's markup into blocks. Run cuts the source into tags and text. HandleTag looks each
 * tag up in kTags and calls its handler, and text goes through RouteText either to the one
 * collector that is open or into a new run from MakeRun. The parser keeps stacks of fonts and
 * block formats, the open link, hint, id and form, and a continuation point (nextX_, nextY_,
 * nextLine_) that each new run or table starts from and moves on. Tables are parsed into
 * THTMLTable blocks at once, while object tags become marked runs. Finish writes the end point and
 * height back into the flow.
 */
#include "markup/layout/markupparser.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "base/entities.h"
#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "markup/layout/htmltable.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/simplecellitem.h"
#include "markup/layout/simpletextitem.h"
#include "markup/markupcodes.h"
#include "markup/pagelengths.h"
#include "markup/parse/tagattributes.h"
#include "markup/parse/tagcutters.h"
#include "markup/styles/fontsize.h"
#include "markup/styles/markupcolor.h"
#include "platform/font.h"

namespace {

constexpr auto npos = std::string_view::npos;

// Attributes of FORM and TABLE: names compared in upper case, values as
// written.
std::vector<TTagAttribute> readTagAttributes(std::string_view tag) {
  // Names are upper-cased so that the handlers' comparisons with "METHOD", "WIDTH" and the like
  // match however the tag was written.
  auto attributes = ReadAttributes(DecodeQuoteAndPercent(TagAttributeText(tag)));
  for (TTagAttribute& a : attributes) a.Name = gbk::upper(a.Name);
  return attributes;
}

// Attributes of FONT and ARBI_FONT: names and values in upper case.
std::vector<TTagAttribute> readUpperTagAttributes(std::string_view tag) {
  // The whole text is upper-cased before it is read, so values such as colour and font names come
  // out upper-case as well.
  return ReadAttributes(gbk::upper(DecodeQuoteAndPercent(TagAttributeText(tag))));
}

// Attributes of MAP, A and HINT: quoted values only.
std::vector<TTagAttribute> readQuotedTagAttributes(std::string_view tag, bool decode) {
  std::string text = TagAttributeText(tag);
  // MAP passes false, so its name is read as written; A and HINT pass true and have quotes and
  // percent codes decoded first.
  auto attributes = ReadQuotedAttributes(decode ? DecodeQuoteAndPercent(text) : text);
  for (TTagAttribute& a : attributes) a.Name = gbk::upper(a.Name);
  return attributes;
}

// A piece that shows nothing: blanks, one-byte or the two-byte wide blank.
bool isBlank(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    // Any byte other than a blank or the start of the wide blank makes the piece visible; the
    // extra increment steps over the wide blank's second byte. Empty text counts as blank.
    if (text.compare(i, 2, "\xA1\xA1") != 0) return false;
    ++i;
  }
  return true;
}

}  // namespace

struct TMarkupParser::TagRule {
  std::string_view name;
  bool exact;          // else a prefix of the upper-case tag text
  bool ignoredInRuby;  // dropped without a message inside a RUBY element
  void (TMarkupParser::*handle)(std::string_view tag);
};

// HandleTag takes the first rule that matches, in this order. Prefix rules that end in a blank
// need an attribute after the name, so a bare "<TABLE>" or "<A>" matches none of them and goes to
// the owner as a message.
const TMarkupParser::TagRule TMarkupParser::kTags[] = {
    {"CENTER", true, false, &TMarkupParser::Center},
    {"/CENTER", true, false, &TMarkupParser::Uncenter},
    {"BR", true, false, &TMarkupParser::LineBreak},
    {"HR ", false, false, &TMarkupParser::Rule},
    {"SPEC ", false, false, &TMarkupParser::Symbol},
    {"FORM ", false, false, &TMarkupParser::Form},
    {"/FORM", false, false, &TMarkupParser::EndForm},
    {"TABLE ", false, false, &TMarkupParser::Table},
    {"FRAMESET ", false, false, &TMarkupParser::Frameset},
    {"SCRIPT", false, false, &TMarkupParser::Script},
    {"STYLE ", false, false, &TMarkupParser::Style},
    {"EXIT", false, false, &TMarkupParser::EndParse},
    {"WINDOW_MIN_WIDTH ", false, false, &TMarkupParser::MinWidth},
    {"FIXWINDOW", false, false, &TMarkupParser::FixWindow},
    {"CANSIZE", false, false, &TMarkupParser::CanSize},
    {"TITLE", false, false, &TMarkupParser::Title},
    {"/TITLE", false, false, &TMarkupParser::EndTitle},
    {"VERSION", false, false, &TMarkupParser::Version},
    {"/VERSION", false, false, &TMarkupParser::EndVersion},
    {"FONT ", false, true, &TMarkupParser::Font},
    {"/FONT", true, true, &TMarkupParser::PopFont},
    {"B", true, true, &TMarkupParser::Bold},
    {"I", true, true, &TMarkupParser::Italic},
    {"U", true, true, &TMarkupParser::Underline},
    {"S", true, true, &TMarkupParser::StrikeOut},
    {"/B", true, true, &TMarkupParser::PopFont},
    {"/I", true, true, &TMarkupParser::PopFont},
    {"/U", true, true, &TMarkupParser::PopFont},
    {"/S", true, true, &TMarkupParser::PopFont},
    {"SUP", true, true, &TMarkupParser::Superscript},
    {"/SUP", true, true, &TMarkupParser::EndSuperscript},
    {"SUB", true, true, &TMarkupParser::Subscript},
    {"/SUB", true, true, &TMarkupParser::PopFont},
    {"DIV ", false, true, &TMarkupParser::Div},
    {"/DIV", true, true, &TMarkupParser::EndDiv},
    {"A ", false, true, &TMarkupParser::Link},
    {"/A", true, true, &TMarkupParser::EndLink},
    {"HINT ", false, true, &TMarkupParser::Hint},
    {"/HINT", true, true, &TMarkupParser::EndHint},
    {"SETID ", false, true, &TMarkupParser::SetId},
    {"/SETID", true, true, &TMarkupParser::EndSetId},
    {"ARBI_FONT ", false, false, &TMarkupParser::ArbiFont},
    {"/ARBI_FONT", true, false, &TMarkupParser::EndArbiFont},
    {"MAP ", false, true, &TMarkupParser::Map},
    {"/MAP", true, true, &TMarkupParser::EndMap},
    {"AREA ", false, true, &TMarkupParser::Area},
    {"OPTION ", false, false, &TMarkupParser::Option},
    {"/OPTION", false, false, &TMarkupParser::Nothing},
    {"INPUT ", false, false, &TMarkupParser::Input},
    {"SELECT ", false, false, &TMarkupParser::Select},
    {"/SELECT", false, false, &TMarkupParser::EndSelect},
    {"TEXTAREA ", false, false, &TMarkupParser::TextArea},
    {"GRIDOBJECT ", false, false, &TMarkupParser::GridObject},
    {"SELFSVG ", false, false, &TMarkupParser::SelfSvg},
    {"/SELFSVG", false, false, &TMarkupParser::EndSelfSvg},
    {"SELFCONTROL ", false, false, &TMarkupParser::SelfControl},
    {"/SELFCONTROL", false, false, &TMarkupParser::EndSelfControl},
    {"DEFINEITEM ", false, false, &TMarkupParser::DefineItem},
    {"BOARDSHOW ", false, false, &TMarkupParser::BoardShow},
    {"BOARDINPUT ", false, false, &TMarkupParser::BoardInput},
    {"IMAGE ", false, false, &TMarkupParser::Image},
    {"IMG ", false, false, &TMarkupParser::Image},
    {"RUBY", true, false, &TMarkupParser::Ruby},
};

TMarkupParser::TMarkupParser(TSimpleCellItem& flow, std::string_view text)
    : textSize_(text.size()), flow_(flow), source_(text) {
  // Problems found while reading numbers and colours are reported at the position of the tag being
  // handled.
  mend_ = [this](const std::string& what) { Problem(what); };
  font_ = {flow.FontName, flow.FontSize, flow.FontColor, flow.FontStyle};
  // The flow's own font and format are the bottom entries of the stacks, under every FONT and DIV
  // pushed later.
  fonts_.Push(font_);
  vertAlign_ = flow.VertAlign;
  format_ = {flow.MarginLeft, flow.MarginRight, flow.TextIndent, flow.LineHeight, clWhite};
  formats_.Push(format_);
  altColor_ = flow.FontColor;
  // A flow that already has blocks continues where they ended.
  nextX_ = flow.EndX();
  nextY_ = flow.EndY();
  nextLine_ = flow.LastLine();
  // A flow that already has blocks counts its last line as used, so a DIV here does not restart
  // the line with its indent.
  lineUsed_ = !flow.blocks_.empty();
}

void TMarkupParser::Run() {
  // The loop ends at the end of the source, or early when EXIT or FRAMESET sets ended_.
  while (!source_.AtEnd() && !ended_) {
    if (source_.AtTag()) {
      // SCRIPT output that the parse has passed no longer counts as a level.
      std::size_t remaining = source_.Remaining();
      while (!scriptOutputs_.empty() && remaining <= scriptOutputs_.back()) scriptOutputs_.pop_back();
      // SCRIPT output put in front of the rest counts as standing where
      // its block stood.
      tagAt_ = remaining <= textSize_ ? textSize_ - remaining : tagAt_;
      std::string_view tag = source_.CutTag();
      // The problem is only reported; the tag is still handled.
      if (source_.TagCutShort()) Problem("the tag \"<" + std::string(tag) + "\" has no \">\" before the next tag");
      else if (tag.empty()) Problem("a \"<\" without a \">\" after it is dropped");
      HandleTag(tag);
    } else {
      // Text between tags has its &lt; and &gt; turned back into angle brackets before it is
      // routed.
      RouteText(DecodeGT(DecodeLT(source_.CutText())));
    }
  }
  // After EXIT or FRAMESET, Finish does not run, so the flow keeps its earlier end point and
  // height.
  if (!ended_) Finish();
}

void TMarkupParser::Problem(const std::string& what) const {
  if (flow_.OnMarkupProblem) flow_.OnMarkupProblem(tagAt_, what);
}

void TMarkupParser::Finish() {
  // Each font tag still open at the end is reported at the position where it was opened.
  for (const OpenTag& open : openFonts_)
    if (flow_.OnMarkupProblem) flow_.OnMarkupProblem(open.at, open.name + " is not closed");
  bool made = !flow_.blocks_.empty();
  // A flow with no blocks ends where it began: its own left, top and first line.
  flow_.endX_ = made ? nextX_ : flow_.Left;
  flow_.endY_ = made ? nextY_ : flow_.Top;
  flow_.lastLine_ = made ? nextLine_ : flow_.FirstLine;
  int lastLineHeight = flow_.LineList ? flow_.LineList->GetLineHeight(flow_.lastLine_) : 0;
  // Example: Top 0, endY 40, a last line of height 16 and LineHeight 4 give 16 + 40 + 4 - 0 + 1 =
  // 61. An unknown last line counts -1.
  flow_.Height = lastLineHeight + flow_.endY_ + flow_.LineHeight - flow_.Top + 1;
}

void TMarkupParser::Message(std::string text) {
  if (flow_.OnMessage) flow_.OnMessage(text);
}

void TMarkupParser::RouteText(std::string_view piece) {
  // Only the first open collector in this order gets the text. VERSION and TITLE keep only the
  // last piece before their closing tag; SELECT and the self objects join every piece with ';'.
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
    std::string marked = markup::kRubyPiece + std::string(piece);
    // Text inside RP is dropped. Text inside RB is base text, and text inside an RT is upper
    // before the /RTC and lower after it. Loose text is base text unless it is empty or an /RTC
    // has closed.
    if (ruby_.rp) return;
    if (ruby_.rb) rubyText_.Base += marked;
    else if (ruby_.upperRt) rubyText_.Upper += marked;
    else if (ruby_.lowerRt) rubyText_.Lower += marked;
    else if (!piece.empty() && !ruby_.rtcClosed) rubyText_.Base += marked;
  } else {
    // Ordinary text takes the hint, id, class and alternative colour that are in force.
    MakeRun(std::string(piece), Takes::Text);
  }
}

void TMarkupParser::HandleTag(std::string_view tag) {
  std::string upper = gbk::upper(tag);
  // Inside a RUBY element its own tags are handled first; other tags fall through to the table.
  if (ruby_.inside && HandleRubyTag(upper)) return;
  for (const TagRule& rule : kTags) {
    if (rule.exact ? upper == rule.name : upper.starts_with(rule.name)) {
      // Inside RUBY, rules marked ignoredInRuby are dropped silently, while the others still run.
      if (ruby_.inside && rule.ignoredInRuby) return;
      (this->*rule.handle)(tag);
      // The rule's name is passed rather than the tag text, so "<FONT COLOR=...>" is noted as the
      // rule "FONT ".
      NoteFontTag(rule.name);
      return;
    }
  }
  if (!ruby_.inside) Message(std::string(tag));
}

void TMarkupParser::NoteFontTag(std::string_view rule) {
  // A closing tag removes the latest entry whatever its kind: after "<B><I></B>" the "<B>" stays
  // open and is reported by Finish.
  static constexpr std::string_view kOpening[] = {"FONT ", "B", "I", "U", "S", "SUP", "SUB"};
  static constexpr std::string_view kClosing[] = {"/FONT", "/B", "/I", "/U", "/S", "/SUP", "/SUB"};
  if (std::find(std::begin(kOpening), std::end(kOpening), rule) != std::end(kOpening)) {
    // TrimView drops the rule's trailing blank, so "FONT " is noted as "<FONT>".
    openFonts_.push_back({"<" + std::string(TrimView(rule)) + ">", tagAt_});
  } else if (std::find(std::begin(kClosing), std::end(kClosing), rule) != std::end(kClosing) && !openFonts_.empty()) {
    openFonts_.pop_back();
  }
}

bool TMarkupParser::HandleRubyTag(std::string_view upper) {
  // RP and RB only switch their flags; RBC, /RBC and RTC are accepted and change nothing.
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
    // The three parts go out as one run behind the ruby mark, separated by the part mark. The run
    // takes only the hint, and then every ruby flag and text is reset.
    MakeRun(
        markup::kMarkRuby + rubyText_.Base + markup::kRubyPart + rubyText_.Upper + markup::kRubyPart + rubyText_.Lower,
        Takes::HintOnly);
    ruby_ = {};
  } else {
    // Returning false lets HandleTag look the tag up in kTags.
    return false;
  }
  return true;
}

TSimpleTextItem& TMarkupParser::MakeRun(std::string text, Takes takes, bool lineBreak) {
  // After a BOARDSHOW the next run starts on a new line. The flag is cleared before the recursive
  // call, so the line break made here does not trigger another, and an explicit BR after the board
  // adds no extra line.
  if (std::exchange(boardEndsLine_, false) && !lineBreak) MakeRun("\r", Takes::HintOnly, true);
  bool first = flow_.blocks_.empty();
  // The first block starts at the flow's top and first line; later ones start at the continuation
  // point.
  const int line = first ? flow_.FirstLine : nextLine_;
  auto run = std::make_unique<TSimpleTextItem>();
  run->SetTop(first ? flow_.Top : nextY_);
  run->SetFirstLine(line);
  // The indent applies when the run starts a line: the flow's first block, a line break, or a DIV
  // on an unused line. Otherwise the offset is the distance from the margin to the continuation
  // point: Left 10, MarginLeft 20 and nextX_ 75 give 45.
  if (first || lineBreak || formatStartsLine_) run->SetFirstLineOffset(format_.TextIndent);
  else if (BeginsCentredLine()) run->SetFirstLineOffset(0);
  else run->SetFirstLineOffset(nextX_ - flow_.Left - format_.MarginLeft);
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
  run->SourceAt = tagAt_;
  run->Hint = flow_.DefaultHint;
  // Object runs keep the flow's default hint; every other run takes the open HINT text, even when
  // it is empty.
  if (takes != Takes::Nothing) run->Hint = hint_;
  if (takes == Takes::Text) {
    run->SetId = setId_;
    run->StyleClass = styleClass_;
    if (altOn_) run->AltFontColor = altColor_;
  }
  run->SetText(std::move(text));
  // The continuation point is read from the run after SetText, so the next block starts where this
  // one ended.
  nextX_ = run->EndX();
  nextY_ = run->EndY();
  nextLine_ = run->LastLine();
  formatStartsLine_ = false;
  const bool drawn = !run->Pieces().empty() && run->Pieces().back().Width > 0;
  // The line counts as used if this run's last piece has width, or if the line was already used
  // and the run did not move to another line.
  lineUsed_ = drawn || (lineUsed_ && nextLine_ == line);
  // The link and target are set after SetText, so object runs and line breaks carry the open link
  // too.
  run->Href = href_;
  run->Target = target_;
  return flow_.KeepRun(std::move(run));
}

// Object runs take no hint, id, class or alternative colour from the open tags.
void TMarkupParser::MakeObjectRun(std::string text) { MakeRun(std::move(text), Takes::Nothing); }

// A centred line is drawn half its free width right of the left margin, so
// a centred run that begins a line with nothing on it yet starts at the
// margin, not where a line break made in another format (with its own
// margin and indent) left the continuation point.
bool TMarkupParser::BeginsCentredLine() const {
  // A used width of 0 means nothing has been placed on the continuation line yet.
  return flow_.Align == markup::kAlignCentre && flow_.UsedWidth(nextLine_) == 0;
}

// Whether the line at the continuation point shows something (a piece with
// width that is not only blank space) between x = left and left + width. A
// centred piece may be drawn anywhere its line's centring can still move it:
// the centring shrinks as the line fills. Runs are walked back to the last
// table: what stands before a table on its line lies above the table's
// bottom, where the next block starts.
bool TMarkupParser::LineShowsUnder(int left, int width) const {
  // The line's used width, asked once: the answer sums every block.
  std::optional<int> used;
  // Blocks are walked from the last one back. A table, or a run that ended before the continuation
  // line, ends the search with no overlap.
  for (auto block = flow_.blocks_.rbegin(); block != flow_.blocks_.rend(); ++block) {
    const TSimpleTextItem* run = block->Run.get();
    if (!run || run->LastLine() < nextLine_) return false;
    for (const PNewStringItem& piece : run->Pieces()) {
      if (piece.Line != nextLine_ || piece.Width <= 0 || isBlank(piece.Text)) continue;
      int shift = 0;
      if (run->Align == markup::kAlignCentre) {
        // Filled on the first centred piece only; with no line list the width is -1.
        if (!used) used = flow_.LineList ? flow_.LineList->GetLineWidth(nextLine_) : -1;
        shift = run->CentreShiftAt(*used);
      }
      // The centring moves a piece only to the right.
      int from = piece.X;
      int to = piece.X + piece.Width + shift;
      // A half-open overlap test. Example: a piece at X 100, width 50 and shift 20 covers [100,
      // 170), so a table from 160 with width 200 overlaps it.
      if (from < left + width && left < to) return true;
    }
  }
  return false;
}

void TMarkupParser::ReadFont() {
  // When the stack gives nothing, the current font stays.
  if (auto top = fonts_.Top()) font_ = *top;
}

void TMarkupParser::ReadFormat() {
  if (auto top = formats_.Top()) format_ = *top;
}

void TMarkupParser::PushStyle(int bit) {
  // A style that is already set pushes no entry.
  if (font_.FontStyle & bit) return;
  font_.FontStyle |= bit;
  fonts_.Push(font_);
}

// --- Tags that make blocks or send directives ---

void TMarkupParser::Center(std::string_view) { flow_.Align = markup::kAlignCentre; }
// Align is flow-wide: MakeRun copies it into each later run, and BeginsCentredLine reads it.
void TMarkupParser::Uncenter(std::string_view) { flow_.Align = markup::kAlignLeft; }
void TMarkupParser::LineBreak(std::string_view) { MakeRun("\r", Takes::HintOnly, true); }
// HR and SPEC become runs that take only the hint, made of a fixed prefix and the tag text after
// its name.
void TMarkupParser::Rule(std::string_view tag) { MakeRun("&#$" + std::string(AfterFirstBlank(tag)), Takes::HintOnly); }
void TMarkupParser::Symbol(std::string_view tag) {
  MakeRun("&#*" + std::string(AfterFirstBlank(tag)), Takes::HintOnly);
}

void TMarkupParser::Form(std::string_view tag) {
  std::string method, action, name;
  for (const TTagAttribute& a : readTagAttributes(tag)) {
    if (a.Name == "METHOD") method = a.Value;
    else if (a.Name == "ACTION") action = a.Value;
    else if (a.Name == "NAME") name = a.Value;
  }
  // The owner answers the form's name.
  std::string text = std::string(messagenames::FormWord) + name + "$" + method + "$" + action;
  if (flow_.OnMessage) flow_.OnMessage(text);
  formName_ = text;
  formAction_ = action;
}

void TMarkupParser::EndForm(std::string_view) {
  // With no open form, INPUT and TEXTAREA use their formless marks.
  formName_.clear();
  formAction_.clear();
}

void TMarkupParser::Table(std::string_view tag) {
  // Without attributes the table is as wide as its room and has no border.
  std::string widthText = "100%", alignText, borderText = "0";
  for (const TTagAttribute& a : readTagAttributes(tag)) {
    if (a.Name == "WIDTH") widthText = a.Value;
    else if (a.Name == "ALIGN") alignText = a.Value;
    else if (a.Name == "BORDER") borderText = a.Value;
  }
  int inner = flow_.Width - format_.MarginLeft - format_.MarginRight;
  // A width that cannot be read is the whole width, as when none is given.
  int tableWidth = markup::ReadLengthOrPercent("WIDTH", widthText, inner, inner, mend_);
  std::string align = gbk::upper(alignText);
  int offset = flow_.Left;  // LEFT, and any value that is no alignment
  // CENTER centres within the inner width, and RIGHT aligns to the flow's full width. Example:
  // Left 0, Width 600 and a table of 280 give 140 for CENTER and 320 for RIGHT.
  if (align == "CENTER") offset = flow_.Left + (inner - tableWidth) / 2;
  else if (align == "RIGHT") offset = flow_.Left + flow_.Width - tableWidth;
  // A table wider than its room starts at the margin and sticks out to the
  // right, rather than off the page's left edge.
  offset = std::max(offset, flow_.Left);
  int border = markup::ReadLength("BORDER", borderText, 0, mend_);

  // The content is cut even when the table is then dropped for being empty or nested too deeply,
  // so its text never shows.
  std::string content = source_.CutNested("table");
  if (!source_.NestedClosed()) Problem("<TABLE> has no </TABLE>: the table is left out");
  if (content.empty() || flow_.NestingLevel >= limits::kTableNesting) return;

  // A table is drawn from the top of its line, over what that line shows
  // already, and keeps its line: what follows it on that line could make the
  // line taller and push the earlier text down under it. A table that would
  // cover something on its line starts on the next line, as after a line
  // break; one at the start of a line, or beside what its line shows, stays.
  const int left = format_.MarginLeft + offset;
  // The board flag is consumed here too, so a table after a BOARDSHOW starts on its own line.
  if (std::exchange(boardEndsLine_, false) || LineShowsUnder(left, tableWidth)) MakeRun("\r", Takes::HintOnly, true);
  bool first = flow_.blocks_.empty();
  // The table is charged before it is made: if OnHold throws, no table is built.
  flow_.blocksHeld_.Take(flow_.OnHold, sizeof(THTMLTable));
  auto t = std::make_unique<THTMLTable>();
  t->Events = flow_;
  // The table copies the flow's events but places no objects itself.
  t->Events.OnObjectPlaced = nullptr;
  // The table's cells are texts of their own: their mistakes stand at the
  // table's tag.
  if (flow_.OnMarkupProblem)
    t->Events.OnMarkupProblem = [report = flow_.OnMarkupProblem, at = tagAt_](std::size_t, const std::string& what) {
      report(at, what);
    };
  t->Canvas = flow_.Canvas();
  t->Border = border;
  t->Top = first ? flow_.Top : nextY_;
  t->Left = left;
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
  // The table keeps the flow's level, and ParseRows gives its rows one more.
  t->NestingLevel = flow_.NestingLevel;
  t->ParseRows(content);
  // Only a table that opens the flow sets the line to the flow's first line; otherwise nextLine_
  // stays where the text before it left it.
  if (first) nextLine_ = flow_.FirstLine;
  nextX_ = flow_.Left;
  // What follows starts at the flow's left edge under the table, on a line with nothing on it yet.
  nextY_ = t->Top + t->Height;
  lineUsed_ = false;
  flow_.blocks_.emplace_back(std::move(t));
}

void TMarkupParser::Frameset(std::string_view tag) {
  // The FRAMESET tag, its '>' and its nested content go to the owner behind a fixed prefix, and
  // parsing stops.
  std::string block = "&&&@@@" + std::string(tag) + ">" + source_.CutNested("frameset");
  if (flow_.OnPageBlock) flow_.OnPageBlock(block);
  ended_ = true;
}

void TMarkupParser::Script(std::string_view) {
  // The script text up to </script> is cut out whether or not the closing tag is found.
  std::string block = source_.CutBeforeTag("/script");
  if (!source_.KeywordFound())
    Problem("<SCRIPT> has no </SCRIPT>: the script is not run, and its text shows on the page");
  else if (gbk::findNoCase(block, "<script") != std::string::npos)
    Problem("<SCRIPT> has no </SCRIPT> before the next <SCRIPT>: the page between them is taken into the script");
  // Output that prints scripts again would otherwise never end.
  if (scriptOutputs_.size() >= limits::kScriptOutputNesting) return;
  if (flow_.OnPageBlock) flow_.OnPageBlock(block);
  if (block.empty()) return;
  // The block is parsed next, as if it stood here, and the length of the rest is recorded so Run
  // can tell when the block has been passed.
  scriptOutputs_.push_back(source_.Remaining());
  source_.Prepend(block);
}

void TMarkupParser::Style(std::string_view) {
  // The style text goes to the owner behind "STYLE " and shows nothing on the page.
  std::string block = "STYLE " + source_.CutBeforeTag("/style");
  if (flow_.OnPageBlock) flow_.OnPageBlock(block);
}

void TMarkupParser::EndParse(std::string_view) {
  // EXIT drops the rest of the source and the flow's stored source; ended_ keeps Finish from
  // running.
  source_.Clear();
  flow_.source_.clear();
  ended_ = true;
}

void TMarkupParser::MinWidth(std::string_view tag) {
  Message(std::string(messagenames::MinWidthWord) + " " + std::string(AfterFirstBlank(tag)));
}

void TMarkupParser::FixWindow(std::string_view tag) {
  std::string text = Trim(tag);
  std::size_t blank = gbk::find(text, ' ');
  const std::string word(messagenames::FixWindowWord);
  // Example: "FIXWINDOW 300" sends the word, a blank and "300"; a bare "FIXWINDOW" sends the word
  // alone.
  Message(blank == npos ? word : word + " " + text.substr(blank + 1));
}

void TMarkupParser::CanSize(std::string_view) { Message(std::string(messagenames::CanSizeWord)); }

// Text until /TITLE goes to the title; an empty title sends no message.
void TMarkupParser::Title(std::string_view) { title_ = {true, "", ""}; }

void TMarkupParser::EndTitle(std::string_view) {
  title_.on = false;
  if (!title_.text.empty()) Message(std::string(messagenames::TitleWord) + title_.text);
  title_.text.clear();
}

void TMarkupParser::Version(std::string_view) { version_ = {true, "", ""}; }

void TMarkupParser::EndVersion(std::string_view) {
  version_.on = false;
  if (!version_.text.empty()) Message(std::string(messagenames::VersionWord) + version_.text);
  version_.text.clear();
}

// --- Tags that change the running state ---

void TMarkupParser::Font(std::string_view tag) {
  // An attribute that is absent, or holds an empty name, size -1 or colour
  // -1, keeps the current value.
  Pfontnode pushed = font_;
  for (const TTagAttribute& a : readUpperTagAttributes(tag)) {
    if (a.Name == "NAME" && !a.Value.empty()) {
      pushed.FontName = a.Value;
    } else if (a.Name == "SIZE") {
      int size = markup::ReadNumber(a.Name, a.Value, -1, mend_);
      if (IsNoFontSize(size) && mend_) mend_(NoFontSizeText(a.Name, a.Value));
      // The size is worked out from the current size, so a relative SIZE builds on the font in
      // force.
      if (size != -1) pushed.FontSize = PageFontSize(size, pushed.FontSize);
    } else if (a.Name == "COLOR") {
      TColor colour = ReadMarkupColor(a.Value, -1, a.Name, mend_);
      if (colour != -1) pushed.FontColor = colour;
    }
  }
  fonts_.Push(pushed);
  // The new entry becomes the current font only through the stack.
  ReadFont();
}

void TMarkupParser::PopFont(std::string_view) {
  // Every closing font-like tag pops one entry and takes the new top, whatever the tag opened.
  fonts_.Pop();
  ReadFont();
}

void TMarkupParser::Bold(std::string_view) { PushStyle(fsBold); }
void TMarkupParser::Italic(std::string_view) { PushStyle(fsItalic); }
void TMarkupParser::Underline(std::string_view) { PushStyle(fsUnderline); }
void TMarkupParser::StrikeOut(std::string_view) { PushStyle(fsStrikeOut); }

void TMarkupParser::Superscript(std::string_view) {
  // The size is halved, rounding up: 15 becomes 15 - 7 = 8.
  font_.FontSize -= font_.FontSize / 2;
  vertAlign_ = 2;
  fonts_.Push(font_);
}

void TMarkupParser::EndSuperscript(std::string_view tag) {
  PopFont(tag);
  // The placement goes back to 0, not to what it was before the SUP.
  vertAlign_ = 0;
}

void TMarkupParser::Subscript(std::string_view) {
  // The placement stays: the smaller text sits at the bottom of the line.
  font_.FontSize -= font_.FontSize / 2;
  fonts_.Push(font_);
}

void TMarkupParser::Div(std::string_view tag) {
  std::string text = DecodeQuoteAndPercent(TagAttributeText(tag));
  std::size_t open = gbk::find(text, '"');
  std::size_t close = open == npos ? npos : gbk::find(text, '"', open + 1);
  // The style is the text between the first pair of quotes; with no quote it is empty, and the DIV
  // pushes only a copy of the format with a white background.
  std::string_view styleText = open == npos
                                   ? std::string_view{}
                                   : std::string_view(text).substr(open + 1, close == npos ? npos : close - open - 1);
  // Lengths that are absent, -1 or cannot be read keep the current ones;
  // the background is not inherited.
  TBlockFormat pushed = format_;
  pushed.BackColor = clWhite;
  auto length = [](int& field, int value) {
    if (value != -1) field = value;
  };
  while (!styleText.empty()) {
    std::size_t semicolon = gbk::find(styleText, ';');
    std::string_view pair = styleText.substr(0, semicolon);
    styleText = semicolon == npos ? std::string_view{} : styleText.substr(semicolon + 1);
    std::size_t colon = gbk::find(pair, ':');
    // A pair without ':' is skipped; keys are trimmed and upper-cased, so "margin-left" matches.
    if (colon == npos) continue;
    std::string key = gbk::upper(Trim(pair.substr(0, colon)));
    std::string_view value = pair.substr(colon + 1);
    // Lengths may be percentages of the flow's width; a result of -1 keeps the current value.
    auto divLength = [&] { return markup::ReadLengthOrPercent(key, value, flow_.Width, -1, mend_); };
    if (key == "MARGIN-LEFT") length(pushed.MarginLeft, divLength());
    else if (key == "MARGIN-RIGHT") length(pushed.MarginRight, divLength());
    else if (key == "TEXT-INDENT") length(pushed.TextIndent, divLength());
    else if (key == "LINE-HEIGHT") length(pushed.LineHeight, markup::ReadLength(key, Trim(value), -1, mend_));
    else if (key == "BACKGROUND-COLOR") pushed.BackColor = ReadMarkupColor(Trim(value), clWhite, key, mend_);
  }
  formats_.Push(pushed);
  ReadFormat();
  // On a line with nothing on it yet, the next run starts with the new format's indent.
  if (!lineUsed_) formatStartsLine_ = true;
}

void TMarkupParser::EndDiv(std::string_view) {
  formats_.Pop();
  ReadFormat();
  if (!lineUsed_) formatStartsLine_ = true;
}

void TMarkupParser::Link(std::string_view tag) {
  for (const TTagAttribute& a : readQuotedTagAttributes(tag, true)) {
    // A later attribute of the same name wins.
    if (a.Name == "HREF") href_ = a.Value;
    else if (a.Name == "TARGET") target_ = a.Value;
    else if (a.Name == "CLASS") styleClass_ = a.Value;
  }
}

void TMarkupParser::EndLink(std::string_view) {
  // The link, target and class are not stacked: any /A clears them.
  href_.clear();
  target_.clear();
  styleClass_.clear();
}

void TMarkupParser::Hint(std::string_view tag) {
  for (const TTagAttribute& a : readQuotedTagAttributes(tag, true)) {
    // CONTENT is appended and METHOD is put in front of what has been gathered, so either order
    // gives ":x:y". Only /HINT clears the text, so two HINT tags in a row add up.
    if (a.Name == "CONTENT") hint_ += a.Value;
    else if (a.Name == "METHOD") hint_ = ":" + a.Value + ":" + hint_;
  }
}

void TMarkupParser::EndHint(std::string_view) { hint_.clear(); }

void TMarkupParser::SetId(std::string_view tag) {
  // The text after the tag name, trimmed, with one quote removed at each end.
  std::string_view id = TrimView(AfterFirstBlank(tag));
  if (!id.empty() && id.front() == '"') id.remove_prefix(1);
  if (!id.empty() && id.back() == '"') id.remove_suffix(1);
  setId_ = std::string(id);
}

void TMarkupParser::EndSetId(std::string_view) { setId_.clear(); }

void TMarkupParser::ArbiFont(std::string_view tag) {
  // NAME and SIZE are read too, but only the colour reaches the runs.
  for (const TTagAttribute& a : readUpperTagAttributes(tag))
    if (a.Name == "COLOR") altColor_ = ReadMarkupColor(a.Value, altColor_, a.Name, mend_);
  altOn_ = true;
}

void TMarkupParser::EndArbiFont(std::string_view) { altOn_ = false; }

void TMarkupParser::Map(std::string_view tag) {
  for (const TTagAttribute& a : readQuotedTagAttributes(tag, false)) {
    if (a.Name != "NAME") continue;
    mapName_ = a.Value;
    // Each NAME creates its map; the last one names the areas that follow.
    if (flow_.OnDefineMap) flow_.OnDefineMap(mapName_, mapcommand::Create, "");
  }
  insideMap_ = true;
}

void TMarkupParser::EndMap(std::string_view) {
  insideMap_ = false;
  mapName_.clear();
}

void TMarkupParser::Area(std::string_view tag) {
  // An AREA outside a named MAP, or with no map owner, is dropped.
  if (!insideMap_ || mapName_.empty() || !flow_.OnDefineMap) return;
  flow_.OnDefineMap(mapName_, mapcommand::AddArea, Trim(AfterFirstBlank(DecodeQuoteAndPercent(tag))));
}

void TMarkupParser::Option(std::string_view tag) {
  if (!select_.on) return;
  std::string text = TagAttributeText(tag);
  // The first attribute's name is cut off, and its value, upper-cased and ended by ';', is added
  // to the open SELECT.
  CutAttributeName(text);
  select_.text += gbk::upper(CutAttributeValue(text)) + ";";
}

void TMarkupParser::Nothing(std::string_view) {}

// --- Object tags ---

void TMarkupParser::Input(std::string_view tag) {
  MakeObjectRun(formName_.empty() ? markup::kMarkInput + (" " + std::string(tag))
                                  : markup::kMarkFormInput + formName_ + " " + std::string(tag));
}

void TMarkupParser::Select(std::string_view tag) { select_ = {true, "", std::string(tag)}; }

void TMarkupParser::EndSelect(std::string_view) {
  if (!select_.on) return;
  // The collector is reset before the run is made, so text after /SELECT is ordinary text again.
  Collector s = std::exchange(select_, {});
  MakeObjectRun(markup::kMarkSelect + formName_ + " " + s.tag + markup::kMarkSelect + s.text);
}

void TMarkupParser::TextArea(std::string_view tag) {
  std::string decoded = DecodeQuoteAndPercent(tag);
  // The text up to </textarea> is taken as it stands and is not parsed as markup.
  std::string content = source_.CutBeforeTag("/textarea");
  MakeObjectRun(formName_.empty()
                    ? markup::kMarkTextArea + (" " + decoded) + markup::kMarkTextArea + content
                    : markup::kMarkFormTextArea + formName_ + " " + decoded + markup::kMarkFormTextArea + content);
}

void TMarkupParser::GridObject(std::string_view tag) {
  std::string decoded = DecodeQuoteAndPercent(tag);
  MakeObjectRun(markup::kMarkGridObject + (" " + decoded) + markup::kMarkGridObject +
                source_.CutBeforeTag("/gridobject"));
}

void TMarkupParser::SelfSvg(std::string_view tag) { selfSvg_ = {true, "", DecodeQuoteAndPercent(tag)}; }

void TMarkupParser::EndSelfSvg(std::string_view) {
  if (!selfSvg_.on) return;
  Collector s = std::exchange(selfSvg_, {});
  MakeObjectRun(markup::kMarkSelfSvg + formName_ + " " + s.tag + markup::kMarkSelfSvg + s.text);
}

void TMarkupParser::SelfControl(std::string_view tag) { selfControl_ = {true, "", DecodeQuoteAndPercent(tag)}; }

void TMarkupParser::EndSelfControl(std::string_view) {
  if (!selfControl_.on) return;
  Collector s = std::exchange(selfControl_, {});
  MakeObjectRun(markup::kMarkSelfControl + formName_ + " " + s.tag + markup::kMarkSelfControl + s.text);
}

void TMarkupParser::DefineItem(std::string_view tag) {
  std::string decoded = DecodeQuoteAndPercent(tag);
  MakeObjectRun(markup::kMarkDefineItem + formName_ + " " + decoded + markup::kMarkDefineItem +
                source_.CutBeforeTag("/defineitem"));
}

void TMarkupParser::BoardShow(std::string_view tag) {
  // Whether the board opens the flow is read before the board's run is made.
  bool first = flow_.blocks_.empty();
  std::string content = source_.CutBeforeTag("/boardshow");
  MakeObjectRun(markup::kMarkBoardShow + formName_ + " " + std::string(tag) + markup::kMarkBoardShow + content);
  // Unless the board opens the flow, what follows it starts below it. (On
  // the board's line from the flow's left edge, it would lie across the
  // board, which is drawn over it and would hide and take its links.) A
  // line break right after the board ends the board's line, as it always
  // did, so that it adds no empty line.
  if (first) return;
  // The next block starts at the flow's left edge, and the next run first makes a line break.
  nextX_ = flow_.Left;
  boardEndsLine_ = true;
}

void TMarkupParser::BoardInput(std::string_view tag) {
  std::string content = source_.CutBeforeTag("/boardinput");
  MakeObjectRun(markup::kMarkBoardInput + formName_ + " " + std::string(tag) + markup::kMarkBoardInput + content);
}

void TMarkupParser::Image(std::string_view tag) {
  // IMAGE and IMG both become a picture run of the decoded text after the tag name.
  MakeRun(markup::kMarkPicture + std::string(AfterFirstBlank(DecodeQuoteAndPercent(tag))), Takes::HintOnly);
}

void TMarkupParser::Ruby(std::string_view) {
  // Every ruby text and flag is reset before collecting starts.
  rubyText_ = {};
  ruby_ = {};
  ruby_.inside = true;
}
