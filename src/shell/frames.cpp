/*
 * Reads a frameset's text into the model and sizes it in pixels. Tframes::Parse takes the first
 * COLS and ROWS lists and turns them into groups of frames. ReadBody then fills those frames in
 * order from FRAME tags and nested FRAMESET tags; each nested set is a Tframes of its own that
 * draws on its top set's frame budget. Layout runs top-down: a set places its groups inside its
 * box, each group places its frames, and each nested set takes its frame's box. FrameSizes turns
 * one size list into pixels at both levels.
 */
#include "shell/frames.h"

#include <algorithm>

#include "base/gbk.h"
#include "base/limits/pagelimits.h"
#include "base/sysutils.h"
#include "platform/dialogs.h"
#include "viewer/docviewer.h"

namespace {

// semicolonBlank is true for FRAMESET attributes and false for FRAME tags, where a semicolon stays
// part of a value.
bool IsBlank(char c, bool semicolonBlank) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || (semicolonBlank && c == ';');
}

// Reads "name=value" pairs and bare names from an attribute text; a value
// may be double-quoted and blanks may stand around "=".
class AttributeReader {
public:
  AttributeReader(std::string text, bool semicolonBlank) : text_(std::move(text)), semicolon_(semicolonBlank) {}

  // The next name, upper-cased, with its value; false at the end.
  bool Next(std::string& name, std::string& value, bool& hasValue) {
    SkipBlanks();
    if (pos_ >= text_.size()) return false;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_], semicolon_) && text_[pos_] != '=') ++pos_;
    name = gbk::upper(text_.substr(start, pos_ - start));
    value.clear();
    SkipBlanks();
    // A bare name such as NORESIZE leaves the position at the next name, so the following call
    // reads that name.
    hasValue = pos_ < text_.size() && text_[pos_] == '=';
    if (!hasValue) return true;
    ++pos_;
    SkipBlanks();
    // A quoted value keeps blanks and semicolons up to the next quote; with no closing quote it
    // takes the rest of the text.
    if (pos_ < text_.size() && text_[pos_] == '"') {
      const std::size_t close = text_.find('"', pos_ + 1);
      const std::size_t end = close == std::string::npos ? text_.size() : close;
      value = text_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = close == std::string::npos ? end : close + 1;
    } else {
      // An unquoted value ends at the first blank, so SRC=a b yields the value a and then a bare
      // name B.
      const std::size_t begin = pos_;
      while (pos_ < text_.size() && !IsBlank(text_[pos_], semicolon_)) ++pos_;
      value = text_.substr(begin, pos_ - begin);
    }
    return true;
  }

private:
  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_], semicolon_)) ++pos_;
  }
  std::string text_;
  bool semicolon_;
  std::size_t pos_ = 0;
};

// The trimmed, non-empty items of a COLS or ROWS size list, at most
// Tframes::kMaxItems.
std::vector<std::string> SpecItems(const std::string& spec) {
  std::vector<std::string> items;
  std::size_t start = 0;
  // The loop also runs once past a trailing comma, where start equals the size, and drops the
  // empty item there: "25%,*," gives two items and "" gives none. Reading stops after kMaxItems
  // items.
  while (start <= spec.size() && items.size() < static_cast<std::size_t>(Tframes::kMaxItems)) {
    std::size_t comma = spec.find(',', start);
    if (comma == std::string::npos) comma = spec.size();
    std::string item = Trim(std::string_view(spec).substr(start, comma - start));
    if (!item.empty()) items.push_back(std::move(item));
    start = comma + 1;
  }
  return items;
}

// Every item gets a trailing comma, so {"100","*"} gives "100,*,"; ReplaceSpec matches group lists
// with that comma.
std::string JoinItems(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += item + ",";
  return joined;
}

// Where the closing "</frameset" of a set whose content starts at `from`
// stands, nested sets counted; npos when it is missing.
std::size_t MatchingClose(const std::string& upperText, std::size_t from) {
  // Each "<FRAMESET" found before the next "</FRAMESET" opens a level and each close shuts one;
  // the close that brings the count to zero is the match. The text must already be upper-cased.
  int open = 1;
  std::size_t pos = from;
  while (true) {
    const std::size_t next = upperText.find("<FRAMESET", pos);
    const std::size_t close = upperText.find("</FRAMESET", pos);
    if (close == std::string::npos) return std::string::npos;
    if (next != std::string::npos && next < close) {
      ++open;
      pos = next + 1;
      continue;
    }
    if (--open == 0) return close;
    pos = close + 1;
  }
}

void ShowMessage(std::string_view text) { Current<DialogService>().ShowMessage(text); }

}  // namespace

std::vector<int> FrameSizes(const std::string& Spec, int count, int extent) {
  std::vector<int> sizes(static_cast<std::size_t>(std::max(count, 0)), 0);
  // A single slot takes the whole extent whatever the list says; otherwise items beyond count are
  // dropped.
  if (count == 1) {
    sizes[0] = extent;
    return sizes;
  }
  std::vector<std::string> items = SpecItems(Spec);
  if (items.size() > sizes.size()) items.resize(sizes.size());
  std::vector<long long> shares(items.size(), -1);  // -1: not a share item
  long long fixed = 0, shareTotal = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& item = items[i];
    // The number is the item less its last character, used only for "*" and "%" items; a plain
    // item is read whole.
    const std::string number = Trim(std::string_view(item).substr(0, item.size() - 1));
    if (item.ends_with('*')) {
      // A bare "*" counts as one share.
      shares[i] = number.empty() ? 1 : StrToInt(number);
      shareTotal += shares[i];
    } else {
      // A percentage is of the extent, truncated: "25%" of 401 gives 100.
      const long long size =
          item.ends_with('%') ? StrToInt(number) * static_cast<long long>(extent) / 100 : StrToInt(item);
      sizes[i] = static_cast<int>(size);
      fixed += size;
    }
  }
  // Share items split what the fixed items leave, each share truncated: "100,*,2*" over 400 leaves
  // 300 and gives 100,100,200; "*,*" over 401 gives 200,200 and one pixel goes unused. When no
  // share is above zero, the share slots stay 0.
  if (shareTotal > 0)
    for (std::size_t i = 0; i < items.size(); ++i)
      if (shares[i] >= 0) sizes[i] = static_cast<int>((extent - fixed) * shares[i] / shareTotal);
  return sizes;
}

Tframenode::Tframenode(TframeGroup* Group) : Group(Group) {}

// Defined here, where Tframes and TDOCViewer are complete types, because the unique_ptr members
// need complete types to be destroyed.
Tframenode::~Tframenode() = default;

void Tframenode::ParseFrameTag(const std::string& Attributes) {
  // A name read twice keeps its last value, NORESIZE needs no value, unknown names are skipped,
  // and a FRAMEBORDER that is not a number gives 0.
  AttributeReader reader(Attributes, false);
  std::string name, value;
  bool hasValue = false;
  while (reader.Next(name, value, hasValue)) {
    if (name == "NAME") Name = gbk::upper(value);
    else if (name == "TARGET") Target = gbk::upper(value);
    else if (name == "SRC") Src = value;
    else if (name == "FRAMEBORDER") FrameBorder = StrToIntDef(Trim(value), 0);
    else if (name == "MARGINWIDTH") MarginWidth = value;
    else if (name == "MARGINHEIGHT") MarginHeight = value;
    else if (name == "NORESIZE") NoResize = true;
  }
}

void TframeGroup::SetFrameCount(int Direction, int Count) {
  this->Direction = Direction;
  // Earlier frames go, along with their nested sets and viewers; at most kMaxItems new frames are
  // made, each pointing back to this group.
  Frames.clear();
  for (int i = 0; i < std::min(Count, Tframes::kMaxItems); ++i) Frames.push_back(std::make_unique<Tframenode>(this));
}

void TframeGroup::Layout() {
  // A row splits its width by ColsSpec and a column splits its height by RowsSpec; the frames
  // follow one another from the group's left or top edge.
  const bool row = Direction == kRow;
  const std::vector<int> sizes =
      FrameSizes(row ? ColsSpec : RowsSpec, static_cast<int>(Frames.size()), row ? Width : Height);
  int next = row ? Left : Top;
  for (std::size_t i = 0; i < Frames.size(); ++i) {
    Tframenode& frame = *Frames[i];
    if (row) {
      frame.Left = next;
      frame.Top = Top;
      frame.Width = sizes[i];
      frame.Height = Height;
    } else {
      frame.Left = Left;
      frame.Top = next;
      frame.Width = Width;
      frame.Height = sizes[i];
    }
    next += sizes[i];
  }
  // Nested sets are laid out only after every frame has its box, because Tframes::Layout copies
  // its box from its frame.
  for (auto& frame : Frames)
    if (frame->HasChild) frame->Child->Layout();
}

void Tframes::Parse(const std::string& Text) {
  Clear();
  filled_ = 0;
  // Only the top set, whose budget_ still points at its own counter, refills the budget; a nested
  // set keeps drawing on what its top set has left.
  if (budget_ == &framesLeft_) framesLeft_ = limits::kFramesetFrames;
  std::string text = Trim(Text);
  // The first word is dropped; the attributes run up to the first '>' and the rest is the body.
  const std::size_t blank = text.find(' ');
  text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  const std::size_t close = text.find('>');
  if (close == std::string::npos) return;

  std::vector<std::string> cols, rows;
  bool colsRead = false, rowsRead = false, colsFirst = false;
  AttributeReader reader(text.substr(0, close), true);
  std::string name, value;
  bool hasValue = false;
  // Only the first COLS and the first ROWS count; colsFirst records whether COLS came before ROWS,
  // and that picks the outer direction below.
  while (reader.Next(name, value, hasValue)) {
    if (name == "COLS" && !colsRead) {
      colsRead = true;
      colsFirst = !rowsRead;
      ColsSpec = gbk::upper(value);
      cols = SpecItems(ColsSpec);
    } else if (name == "ROWS" && !rowsRead) {
      rowsRead = true;
      RowsSpec = gbk::upper(value);
      rows = SpecItems(RowsSpec);
    }
  }
  ColsCount = static_cast<int>(cols.size());
  RowsCount = static_cast<int>(rows.size());

  // Makes one group per outer item, each with one frame per inner item; the group's own direction
  // gets the joined inner list and the cross direction gets the outer item. A group that would
  // overdraw the budget ends the loop, which drops every later outer item. Example: COLS="100,*"
  // before ROWS="50%,*" gives two row groups of two frames each and takes four frames from the
  // budget.
  auto addGroups = [&](const std::vector<std::string>& outer, const std::vector<std::string>& inner, int direction) {
    const int perGroup = static_cast<int>(inner.size());
    for (const std::string& item : outer) {
      if (perGroup > *budget_) return;
      *budget_ -= perGroup;
      auto group = std::make_unique<TframeGroup>(this);
      group->SetFrameCount(direction, static_cast<int>(inner.size()));
      (direction == TframeGroup::kRow ? group->ColsSpec : group->RowsSpec) = JoinItems(inner);
      (direction == TframeGroup::kRow ? group->RowsSpec : group->ColsSpec) = item;
      Groups.push_back(std::move(group));
    }
  };
  if (ColsCount > 0 && RowsCount > 0) {
    if (colsFirst) addGroups(rows, cols, TframeGroup::kRow);
    else addGroups(cols, rows, TframeGroup::kColumn);
  } else if (ColsCount > 0) {
    // With one list there is a single outer "*" group, and Layout gives it the whole extent
    // because a single slot ignores its list.
    addGroups({"*"}, cols, TframeGroup::kRow);
  } else if (RowsCount > 0) {
    addGroups({"*"}, rows, TframeGroup::kColumn);
  } else {
    return;
  }
  // When no group was made, ReadBody finds no slot and reads nothing.
  ReadBody(text.substr(close + 1));
}

Tframenode* Tframes::NextSlot() {
  // Counts filled_ down through the groups in order: with groups of 2 and 3 frames, filled_ = 3
  // yields the second group's second frame.
  std::size_t index = filled_;
  for (auto& group : Groups) {
    if (index < group->Frames.size()) return group->Frames[index].get();
    index -= group->Frames.size();
  }
  return nullptr;
}

void Tframes::ReadBody(const std::string& Body) {
  // Tags are found in Body and named from upperBody at the same offsets, so attribute values keep
  // their case.
  const std::string upperBody = gbk::upper(Body);
  std::size_t pos = 0;
  // Reading stops once every slot is filled; tags other than FRAME, FRAMESET and NOFRAME are
  // passed over.
  while (NextSlot()) {
    const std::size_t open = Body.find('<', pos);
    if (open == std::string::npos) return;
    const std::size_t close = Body.find('>', open);
    if (close == std::string::npos) return;
    const std::string tag = Body.substr(open + 1, close - open - 1);
    const std::string upperTag = upperBody.substr(open + 1, close - open - 1);
    pos = close + 1;
    // Only "FRAMESET " with a blank counts, so a bare <FRAMESET> is skipped. The nested content
    // runs to the matching close tag, or to the end of the body when there is none, and reading
    // resumes after that close tag's '>'.
    if (upperTag.starts_with("FRAMESET ")) {
      const std::size_t end = MatchingClose(upperBody, pos);
      const std::string content = Body.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      if (end == std::string::npos) pos = Body.size();
      else if (const std::size_t after = Body.find('>', end); after != std::string::npos) pos = after + 1;
      else pos = Body.size();
      // An empty nested set reports kFrameError and fills no slot, so the next frame tag takes
      // that slot.
      if (Trim(content).empty()) {
        ShowMessage(kFrameError);
        continue;
      }
      Tframenode* slot = NextSlot();
      // The slot is used up before the depth check, so a set nested too deep leaves its own frame
      // empty and later frames keep their slots.
      ++filled_;
      if (depth_ + 1 >= limits::kFramesetNesting) continue;  // too deep: the frame stays empty
      slot->Child = std::make_unique<Tframes>(slot, depth_ + 1);
      // The child shares this set's budget pointer and therefore the top set's count; its text is
      // rebuilt as a FRAMESET tag whose attributes are what follows the 9 characters "FRAMESET ".
      slot->Child->budget_ = budget_;
      slot->HasChild = true;
      slot->Child->Parse("frameset " + tag.substr(9) + "> " + content);
    } else if (upperTag.starts_with("NOFRAME")) {
      // NOFRAME or NOFRAMES text up to "/NOFRAME" is shown as a message, less the '<' of its
      // closing tag; with no closing tag the rest of the body is shown and reading ends.
      const std::size_t end = upperBody.find("/NOFRAME", pos);
      std::string text = Body.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      if (end != std::string::npos && text.ends_with('<')) text.pop_back();
      ShowMessage(Trim(text));
      if (end == std::string::npos) return;
      const std::size_t after = Body.find('>', end);
      pos = after == std::string::npos ? Body.size() : after + 1;
    } else if (upperTag.starts_with("FRAME ")) {
      // Only "FRAME " with a blank counts; its attributes follow those 6 characters.
      NextSlot()->ParseFrameTag(tag.substr(6));
      ++filled_;
    }
  }
}

void Tframes::Layout() {
  // A nested set takes its frame's box; the top set keeps the size its owner gave it and sits at
  // 0,0.
  if (ParentNode) {
    Left = ParentNode->Left;
    Top = ParentNode->Top;
    Width = ParentNode->Width;
    Height = ParentNode->Height;
  } else {
    Left = Top = 0;
  }
  if (Groups.empty()) return;
  // Row groups stack top to bottom, sized by RowsSpec over the height; column groups sit side by
  // side, sized by ColsSpec over the width.
  const bool rows = Groups.front()->Direction == TframeGroup::kRow;
  const std::vector<int> sizes =
      FrameSizes(rows ? RowsSpec : ColsSpec, static_cast<int>(Groups.size()), rows ? Height : Width);
  int next = rows ? Top : Left;
  for (std::size_t i = 0; i < Groups.size(); ++i) {
    TframeGroup& group = *Groups[i];
    if (rows) {
      group.Left = Left;
      group.Top = next;
      group.Width = Width;
      group.Height = sizes[i];
    } else {
      group.Left = next;
      group.Top = Top;
      group.Width = sizes[i];
      group.Height = Height;
    }
    next += sizes[i];
  }
  for (auto& group : Groups) group->Layout();
}

Tframenode* Tframes::FindFrame(const std::string& Name) {
  // Depth-first in group and frame order: a frame's own name is checked before the set nested in
  // it, so an outer frame wins over a nested frame of the same name.
  const std::string name = gbk::upper(Name);
  for (auto& group : Groups)
    for (auto& frame : group->Frames) {
      if (frame->Name == name) return frame.get();
      if (frame->HasChild)
        if (Tframenode* found = frame->Child->FindFrame(name)) return found;
    }
  return nullptr;
}

// Lists match only whole and exact; the stored lists are upper-cased, so OldSpec must be
// upper-cased too. Group lists carry JoinItems' trailing comma. Frame counts stay as parsed: at
// the next Layout a longer new list loses its extra items and a shorter one leaves 0-sized slots.
void Tframes::ReplaceSpec(const std::string& OldSpec, const std::string& NewSpec) {
  if (ColsSpec == OldSpec) ColsSpec = NewSpec;
  if (RowsSpec == OldSpec) RowsSpec = NewSpec;
  for (auto& group : Groups) {
    if (group->ColsSpec == OldSpec + ",") group->ColsSpec = NewSpec + ",";
    if (group->RowsSpec == OldSpec + ",") group->RowsSpec = NewSpec + ",";
    for (auto& frame : group->Frames)
      if (frame->HasChild) frame->Child->ReplaceSpec(OldSpec, NewSpec);
  }
}
