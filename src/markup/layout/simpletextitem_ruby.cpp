// TSimpleTextItem: ruby runs: a base text with small annotations above and below, placed
// group by group. The run's text is "%0%" + base + "(***)" + upper +
// "(***)" + lower, each part a sequence of "$$$$"-prefixed pieces; the
// parts are consumed in step, so parts with the same number of pieces pair
// them in order.
#include <algorithm>

#include "base/sysutils.h"
#include "markup/layout/linepropertylist.h"
#include "markup/layout/simpletextitem.h"
#include "markup/markupcodes.h"
#include "platform/canvas.h"

namespace {

constexpr std::string_view kPieceMark = markup::kRubyPiece;
constexpr std::string_view kPartMark = markup::kRubyPart;

struct RubyGroup {
  std::string base;
  std::string upper;
  std::string lower;
};

// Cuts the text before the next piece mark off `part`, which then starts
// with that mark; false (and `part` unchanged) when it holds no mark.
bool cutPiece(std::string_view& part, std::string& piece) {
  std::size_t at = part.find(kPieceMark);
  if (at == std::string_view::npos) return false;
  piece = std::string(part.substr(0, at));
  part.remove_prefix(at);
  return true;
}

void dropMark(std::string_view& part) { part.remove_prefix(std::min(part.size(), kPieceMark.size())); }

std::vector<RubyGroup> rubyGroups(std::string_view text) {
  std::string_view parts[3];
  for (std::string_view& part : parts) {
    std::size_t at = &part == &parts[2] ? std::string_view::npos : text.find(kPartMark);
    part = text.substr(0, at);
    text = at == std::string_view::npos ? std::string_view{} : text.substr(at + kPartMark.size());
  }
  std::string_view base = parts[0];
  std::string_view upper = TrimView(parts[1]);
  std::string_view lower = TrimView(parts[2]);

  std::vector<RubyGroup> groups;
  RubyGroup group;
  for (;;) {
    dropMark(base);
    if (!upper.empty()) dropMark(upper);
    if (!lower.empty()) dropMark(lower);
    if (!cutPiece(base, group.base)) break;
    cutPiece(upper, group.upper);
    cutPiece(lower, group.lower);
    groups.push_back(group);
  }
  std::string rest = Trim(base);
  if (!rest.empty()) groups.push_back({rest, Trim(upper), Trim(lower)});
  return groups;
}

}  // namespace

void TSimpleTextItem::LayoutRuby() {
  std::vector<RubyGroup> groups = rubyGroups(std::string_view(text_).substr(3));
  if (groups.empty()) return;

  TCanvas& canvas = *Canvas;
  int x = StartX(), y = top_, line = firstLine_;
  int available = FreeWidth() - firstLineOffset_;
  int used = 0;  // by the groups already on this line
  bool wrapped = false;
  const PNewStringItem* last = nullptr;
  for (const RubyGroup& g : groups) {
    int width = canvas.TextWidth(g.base);
    int size = canvas.Font().Size;
    canvas.Font().Size = size - size / 3;
    auto annotationHeight = [&](const std::string& s) { return s.empty() ? 0 : canvas.TextHeight(s); };
    width = std::max({width, canvas.TextWidth(g.upper), canvas.TextWidth(g.lower)});
    int upperHeight = annotationHeight(g.upper);
    int lowerHeight = annotationHeight(g.lower);
    canvas.Font().Size = size;

    // A group that would pass the right edge by more than 5 pixels moves to
    // a new line, unless it is already the first on a line of its own.
    // Otherwise it stays on the line's top like the text around it: the
    // line's space above, raised below, makes room for the annotation, and
    // its base is drawn on the line's bottom with the rest of the line.
    bool fits = used + width <= available + 5 || (wrapped && used == 0);
    if (!fits) {
      y += lineHeight_ + LineHeight(line) + Spaces(line);
      ++line;
      x = left_ + marginLeft_;
      available = FreeWidth();
      used = 0;
      wrapped = true;
    }
    PNewStringItem piece{markup::kMarkRuby + g.base + std::string(markup::kRubyPiece) + g.upper +
                             std::string(markup::kRubyPiece) + g.lower,
                         x,
                         y,
                         line,
                         width,
                         0};
    RaiseLine(line, textHeight_);
    if (LineList) {
      LineList->SetSpaceAbove(line, upperHeight);
      LineList->SetSpaceBelow(line, lowerHeight);
    }
    PlaceVertically(piece);
    pieces_.push_back(std::move(piece));
    last = &pieces_.back();
    x += width;
    used += width;
  }
  SetEnd(x, last->Y, line, last->Y + LineHeight(line) - top_ + lineHeight_ + Spaces(line));
}
