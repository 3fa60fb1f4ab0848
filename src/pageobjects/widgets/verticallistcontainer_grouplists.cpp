// TVerticalListContainer: reading group lists and replacement
// texts.
#include "base/gbk.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "markup/parse/tagattributes.h"
#include "markup/styles/markupcolor.h"
#include "pageobjects/widgets/verticallistcontainer.h"

namespace {

// The item keys; every three pairs make one item.
struct ItemTriple {
  TSelfContainer::ItemTexts texts;
  int pairs = 0;

  std::string* Field(const std::string& key) {
    const std::string upper = gbk::upper(key);
    return upper == "NAME"    ? &texts.Name
           : upper == "CLICK" ? &texts.ClickText
           : upper == "ICON"  ? &texts.IconName
                              : nullptr;
  }
  // False for a key that is none of the three.
  bool Take(const std::string& key, const std::string& value) {
    std::string* field = Field(key);
    if (!field) return false;
    *field = value == "NULL" ? std::string() : value;
    ++pairs;
    return true;
  }
  bool Complete() const { return pairs == 3; }
};

// Cuts "key:value;" when the text begins with the key (any case); gives
// whether it did.
bool CutKeyed(std::string& text, std::string_view key, std::string& value) {
  std::string rest = text;
  if (!gbk::equalsNoCase(Trim(CutItem(rest, ':')), key)) return false;
  value = Trim(CutItem(rest, ';'));
  text = rest;
  return true;
}

}  // namespace

// Items of the "=" form: pairs "key=value;". A key that is none of the
// three has its value not taken: with the next key it makes the following
// key, whose value is dropped, so the one pair after it is lost.
void TVerticalListContainer::AddItems(TSelfContainer& group, std::string_view items) {
  std::vector<TSelfContainer::ItemTexts> made;
  ItemTriple triple;
  while (!TrimView(items).empty()) {
    const std::string key = Trim(CutItem(items, '='));
    if (!triple.Field(key)) {
      CutItem(items, '=');
      CutItem(items, ';');
      continue;
    }
    const std::string value = Trim(CutItem(items, ';'));
    if (!triple.Take(key, value) || !triple.Complete()) continue;
    made.push_back(std::move(triple.texts));
    triple = {};
  }
  group.AddItems(made);
}

void TVerticalListContainer::LoadSpec(const std::string& Text) {
  std::string_view rest = Text;
  while (!TrimView(rest).empty()) {
    std::string group = CutItem(rest, '|');
    std::string caption, colourText, expandedText;
    if (!CutKeyed(group, "CAPTION", caption)) continue;
    TColor colour = clSilver;
    if (CutKeyed(group, "CAPTIONCOLOR", colourText)) colour = ReadMarkupColor(colourText);
    const bool expanded = !CutKeyed(group, "EXTENDED", expandedText) || !gbk::equalsNoCase(expandedText, "FALSE");
    AddGroup(caption, gbk::replaceChar(group, ':', '='), colour).SetExpanded(expanded);
  }
  Paint();
}

void TVerticalListContainer::ReplaceGroup(int Index, const std::string& Text) {
  if (Index < 0 || Index >= GroupCount() || Trim(Text).empty()) return;
  TSelfContainer& group = Group(Index);
  // The group repaints the stack only once it is complete again.
  group.OnChange = nullptr;
  auto rewire = [this, &group] { group.OnChange = [this] { Paint(); }; };
  textRights_.Take(std::nullopt);
  try {
    group.Clear();
    ReadReplacement(group, Text);
  } catch (...) {
    rewire();
    throw;
  }
  rewire();
  Paint();
}

// Caption, optional caption colour and items of a replacement text; a text
// that does not begin with the caption leaves the group empty.
void TVerticalListContainer::ReadReplacement(TSelfContainer& group, const std::string& text) {
  const std::vector<TTagAttribute> pairs = ReadAttributes(text);
  auto pair = pairs.begin();
  if (pair == pairs.end() || !gbk::equalsNoCase(pair->Name, "CAPTION")) return;
  group.SetCaption((pair++)->Value);
  if (pair != pairs.end() && gbk::equalsNoCase(pair->Name, "CAPTIONCOLOR"))
    group.SetCaptionColor(ReadMarkupColor((pair++)->Value));
  std::vector<TSelfContainer::ItemTexts> made;
  ItemTriple triple;
  // A part without "=" ends the items.
  for (; pair != pairs.end() && !pair->Name.empty(); ++pair) {
    if (!triple.Take(pair->Name, pair->Value) || !triple.Complete()) continue;
    made.push_back(std::move(triple.texts));
    triple = {};
  }
  group.AddItems(made);
}
