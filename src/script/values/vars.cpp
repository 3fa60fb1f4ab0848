/*
 * Keeps a script's variables as an append-only list of TVar entries, found through a case-blind
 * name index for lookups and an exact-name index for declarations, both extended lazily as entries
 * are appended. GetValue and SetValue resolve one level of "@" indirection, split a name into its
 * base and up to two bracketed index lists, then reach a scalar's value, one character of a
 * string, or an array element stored with the first index varying fastest. Every change to what a
 * variable holds is first charged or given back through its TextLease, so a refused charge stops
 * the change before anything is altered.
 */
#include "script/values/vars.h"

#include <algorithm>
#include <limits>

#include "base/limits/pagelimits.h"
#include "base/limits/workaccount.h"
#include "base/sysutils.h"
#include "base/workcount.h"
#include "script/values/constants.h"
#include "script/values/numbertext.h"
#include "script/values/scripttext.h"
#include "script/values/workmeter.h"

namespace {

// The initial values, kept as a truth and a whole number where they are
// those.
ScriptValue InitialValue(int type) {
  switch (type) {
    case kindBoolean: {
      ScriptValue falseValue;
      falseValue.SetTruth(false);
      return falseValue;
    }
    // Strings are kept with their quotes, so a new string variable holds the two-byte quoted empty
    // text, too short to hold any budget.
    case kindString: return "\"\"";
    default: return ScriptValue::Whole(0);
  }
}

// Relies on the array kinds being numbered consecutively from kindIntegerArray to kindStringArray.
bool IsArrayType(int type) { return type >= kindIntegerArray && type <= kindStringArray; }

// --- What a variable holds (TVar::held) ---

// The text of a value, unless it is a whole number or a truth kept as such
// or a text as short as one written out (so that both engines count alike).
std::int64_t ValueBytes(const ScriptValue& value) {
  if (value.IsWhole() || value.IsTruth()) return 0;
  const std::size_t size = value.Text().size();
  // Example: a 16-byte text counts 0 and a 17-byte text counts 18, so only texts longer than
  // kShortText hold any budget.
  return size > TVars::kShortText ? static_cast<std::int64_t>(size) + 1 : 0;
}

// Changes what the variable holds by `delta` bytes: a script error, changing
// nothing, when more do not fit the budget.
void Hold(TVar& var, std::int64_t delta) {
  // Resize throws on refusal before changing the lease, so every caller calls Hold before it
  // alters the variable and a refused charge leaves the variable as it was.
  if (delta != 0) var.held.Resize(var.held.Bytes() + delta);
}

// The value of a scalar. A long text that a whole number or a truth takes
// the place of goes, not kept in the value's room.
[[gnu::noinline]] void StoreValue(TVar& var, ScriptValue value) {
  // The budget moves by the difference first; e.g. replacing a 20-byte text (21) with a 30-byte
  // one (31) takes 10 more bytes, and replacing it with a whole number gives 21 back.
  const std::int64_t before = ValueBytes(var.value);
  const std::int64_t after = ValueBytes(value);
  Hold(var, after - before);
  // Needed because Hold above has already given back the old text's bytes.
  if (before != 0 && after == 0) var.value = ScriptValue();
  var.value = std::move(value);
}

// Room made exactly for `count` elements, taken from the budget first.
template <typename T>
void MakeRoom(TVar& var, std::vector<T>& elements, std::size_t count) {
  // Only capacity growth is charged; e.g. an integer array going from capacity 0 to 50 takes 200
  // bytes, and that charge stays in held until Release.
  if (elements.capacity() < count) {
    Hold(var, static_cast<std::int64_t>((count - elements.capacity()) * sizeof(T)));
    elements.reserve(count);
  }
  if (elements.size() < count) elements.resize(count);
}

// Element storage is made on the first write; until then every element
// reads as its initial value.
void EnsureStorage(TVar& var) {
  std::size_t count = static_cast<std::size_t>(var.elementCount);
  switch (var.type) {
    case kindIntegerArray: MakeRoom(var, var.intElements, count); break;
    case kindRealArray: MakeRoom(var, var.realElements, count); break;
    case kindStringArray: MakeRoom(var, var.strElements, count); break;
    default: break;
  }
}

// A string element made to the length of its text.
void StoreText(TVar& var, std::size_t position, std::string text) {
  std::string& element = var.strElements[position];
  // Charged before the element changes; elementTexts keeps the running sum of these deltas so
  // DropElements can give every element text back in one step.
  const std::int64_t delta = HeldBytes(text) - HeldBytes(element);
  Hold(var, delta);
  element = std::move(text);
  var.elementTexts += delta;
}

// The elements go; the room for them stays.
void DropElements(TVar& var) {
  // clear keeps each vector's capacity, so the room MakeRoom charged stays in held; only the
  // element texts are given back.
  var.intElements.clear();
  var.realElements.clear();
  var.strElements.clear();
  Hold(var, -var.elementTexts);
  var.elementTexts = 0;
}

// A name split into its base and up to two index lists, each list trimmed
// and followed by ",".
struct NameParts {
  std::string base;
  bool hasList = false;
  std::string list;
  bool hasList2 = false;
  std::string list2;
};

// Returns the closing bracket's position, or npos when there is none and the list runs to the end
// of the name. Example: "a[ 1, 2 ]" gives the list "1, 2,", so every piece, the last included,
// ends in a comma.
std::size_t ReadList(std::string_view name, std::size_t open, bool& has, std::string& list) {
  std::size_t close = gbk::find(name, ']', open + 1);
  std::string_view inner = name.substr(open + 1, close == script::npos ? script::npos : close - open - 1);
  has = true;
  list = Trim(inner) + ",";
  return close;
}

NameParts SplitName(std::string_view name) {
  NameParts parts;
  // A name containing a double quote anywhere is not split; it is taken whole as the base.
  std::size_t open = name.find('"') == std::string_view::npos ? gbk::find(name, '[') : script::npos;
  if (open == script::npos) {
    parts.base = Trim(name);
    return parts;
  }
  parts.base = Trim(name.substr(0, open));
  std::size_t close = ReadList(name, open, parts.hasList, parts.list);
  if (close == script::npos) return parts;
  // The second list is sought only after the first one's closing bracket; e.g. "s[2][1]" gives
  // base s, list "2," and list2 "1,".
  std::size_t open2 = gbk::find(name, '[', close + 1);
  if (open2 != script::npos) ReadList(name, open2, parts.hasList2, parts.list2);
  return parts;
}

// The character at a 1-based position counted after the opening quote, as
// a quoted one-character string; the empty string outside the text.
std::string CharacterOf(const std::string& text, int position) {
  // Position 0 is the opening quote itself, so indexes start at 1; e.g. position 1 in the stored
  // quoted text abc gives the quoted a.
  if (position < 1 || static_cast<std::size_t>(position) >= text.size()) return "\"\"";
  return script::Quote(std::string_view(&text[static_cast<std::size_t>(position)], 1));
}

void StoreElement(TVar& var, std::size_t position, std::string_view value) {
  switch (var.type) {
    case kindIntegerArray: {
      int number = StrToInt(value);
      EnsureStorage(var);
      var.intElements[position] = number;
      break;
    }
    case kindRealArray: {
      double number = StrToFloat(value);
      EnsureStorage(var);
      var.realElements[position] = number;
      break;
    }
    default:
      EnsureStorage(var);
      StoreText(var, position, std::string(value));
      break;
  }
}

// Every element gets the value, converted once before anything changes.
void FillElements(TVar& var, std::string_view value) {
  // The work charged is the total bytes the fill writes; e.g. 1000 elements of a 5-byte text count
  // 5000.
  script::ChargeBytes(static_cast<std::size_t>(var.elementCount) * value.size());
  switch (var.type) {
    case kindIntegerArray: {
      int number = StrToInt(value);
      EnsureStorage(var);
      std::fill(var.intElements.begin(), var.intElements.end(), number);
      break;
    }
    case kindRealArray: {
      double number = StrToFloat(value);
      EnsureStorage(var);
      std::fill(var.realElements.begin(), var.realElements.end(), number);
      break;
    }
    default: {
      const std::string text(value);
      // The new sum of element texts is charged against the old one before any element changes, so
      // a refused fill leaves the array untouched.
      const std::int64_t texts = HeldBytes(text) * var.elementCount;
      EnsureStorage(var);
      Hold(var, texts - var.elementTexts);
      var.elementTexts = texts;
      // Copies made to their length, in place of the elements before.
      var.strElements.clear();
      var.strElements.resize(static_cast<std::size_t>(var.elementCount), text);
      break;
    }
  }
}

}  // namespace

std::string ElementText(const TVar& var, std::size_t position) {
  switch (var.type) {
    case kindIntegerArray: return position < var.intElements.size() ? std::to_string(var.intElements[position]) : "0";
    case kindRealArray:
      return position < var.realElements.size() ? script::FormatNumber(var.realElements[position]) : "0";
    default: return position < var.strElements.size() ? var.strElements[position] : "";
  }
}

bool ElementAtIndexes(const TVar& var, const std::string* values, std::size_t count, std::size_t& position) {
  // More than three values, or any value that does not parse as an integer, returns false so the
  // caller reads the list the long way.
  if (count > 3) return false;
  std::array<int, 3> index{};
  for (std::size_t d = 0; d < count; ++d)
    if (!TryStrToInt(values[d], index[d])) return false;
  return ElementAtNumbers(var, index.data(), count, position);
}

bool ElementAtNumbers(const TVar& var, const int* index, std::size_t count, std::size_t& position) {
  // False only when the shape does not match; an index outside its size answers true with position
  // left at npos. With sizes 10,20 the index 3,2 gives 3 + 2 × 10 = 23.
  if (!IsArrayType(var.type) || var.dimCount == 0 || count != var.dimCount) return false;
  std::int64_t pos = 0, stride = 1;
  position = script::npos;
  for (std::size_t d = 0; d < count; ++d) {
    std::int64_t size = var.dims[d];
    if (index[d] < 0 || index[d] >= size) return true;
    pos += index[d] * stride;
    stride *= size;
  }
  if (pos < var.elementCount) position = static_cast<std::size_t>(pos);
  return true;
}

void ElementValue(const TVar& var, std::size_t position, ScriptValue& value) {
  // Integer elements become whole numbers and string elements are set as text directly; only real
  // elements pass through ElementText.
  if (var.type == kindIntegerArray) value.SetWhole(position < var.intElements.size() ? var.intElements[position] : 0);
  else if (var.type == kindStringArray)
    value.SetText(position < var.strElements.size() ? std::string_view(var.strElements[position]) : std::string_view());
  else value = ElementText(var, position);
}

void Reshape(TVar& var, const std::vector<std::int32_t>& sizes) {
  // Only the first three sizes count; the running product is checked after each multiplication,
  // before that size is recorded.
  std::int64_t count = 1;
  var.dimText.clear();
  var.dims = {};
  for (std::size_t d = 0; d < sizes.size() && d < 3; ++d) {
    count *= sizes[d];
    if (count > limits::kArrayElements) script::ScriptError(limits::Refuse("the elements of an array"));
    var.dims[d] = sizes[d];
    var.dimText += std::to_string(sizes[d]) + ",";
  }
  var.dimCount = static_cast<std::uint8_t>(std::min<std::size_t>(sizes.size(), 3));
  var.elementCount = static_cast<std::int32_t>(count);
  // The element vectors keep their capacity, so the next write charges only room beyond what is
  // already held.
  DropElements(var);
}

void TVars::StoreElementText(TVar& var, std::size_t position, std::string text) {
  EnsureStorage(var);
  StoreText(var, position, std::move(text));
}

TVar* TVars::FindArray(std::string_view name) {
  TVar* var = Find(Trim(name));
  return var && IsArrayType(var->type) ? var : nullptr;
}

int TVars::FindIndex(std::string_view name) const {
  // Small tables are searched in order; larger ones through an index that
  // keeps the first entry of every name.
  constexpr std::size_t kLinear = 8;
  // The length is compared before the case-blind compare; ItemsScanned counts the whole table even
  // when a match comes early.
  if (entries_.size() <= kLinear) {
    ThreadWorkCount().ItemsScanned += entries_.size();
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].name.size() == name.size() && gbk::equalsNoCase(entries_[i].name, name))
        return static_cast<int>(i);
    return -1;
  }
  // Only entries appended since the last search are added; emplace leaves an existing key alone,
  // so the first entry of a name stays the one found.
  for (; indexed_ < entries_.size(); ++indexed_)
    index_.emplace(gbk::upper(entries_[indexed_].name), static_cast<int>(indexed_));
  auto it = index_.find(gbk::upper(name));
  return it == index_.end() ? -1 : it->second;
}

TVar* TVars::Find(std::string_view name) {
  int i = FindIndex(name);
  return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)];
}

const TVar* TVars::Find(std::string_view name) const {
  int i = FindIndex(name);
  return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)];
}

void TVars::Append(TVar entry) {
  entries_.push_back(std::move(entry));
  ++version_;
}

int TVars::FindExact(std::string_view name) {
  // Entries are only ever appended and keep their names, so the index
  // takes in the entries added since the last search.
  for (; exactIndexed_ < entries_.size(); ++exactIndexed_)
    exact_.emplace(entries_[exactIndexed_].name, static_cast<int>(exactIndexed_));
  ++ThreadWorkCount().ItemsScanned;
  auto it = exact_.find(std::string(name));
  return it == exact_.end() ? -1 : it->second;
}

void TVars::Declare(std::string_view name, int type) {
  if (type < kindBoolean || type > kindStringArray) return;
  if (!IsArrayType(type)) {
    // A scalar declared again keeps its value; only its type changes.
    if (int i = FindExact(name); i >= 0) {
      entries_[static_cast<std::size_t>(i)].type = static_cast<std::uint8_t>(type);
      return;
    }
    TVar var;
    var.name = std::string(name);
    var.type = static_cast<std::uint8_t>(type);
    // Going through StoreValue keeps held in step with the value, though no initial value is long
    // enough to hold any budget.
    StoreValue(var, InitialValue(type));
    Append(std::move(var));
    return;
  }
  // Example: "a[10,20]" gives base a, dimText "10,20,", dims 10 and 20, and 200 elements; element
  // storage waits for the first write.
  std::size_t open = gbk::find(name, '[');
  if (open == script::npos) script::ScriptError("Array '" + std::string(name) + "' has no sizes");
  std::string base = Trim(name.substr(0, open));
  if (int i = FindExact(base); i >= 0) {
    entries_[static_cast<std::size_t>(i)].type = static_cast<std::uint8_t>(type);
    return;
  }
  TVar var;
  var.name = base;
  var.type = static_cast<std::uint8_t>(type);
  bool hasList = false;
  ReadList(name, open, hasList, var.dimText);
  std::string sizes = var.dimText;
  std::int64_t count = 1;
  while (!sizes.empty()) {
    std::string piece = CutOutsideQuotes(sizes, ',');
    if (var.dimCount == 3) script::ScriptError("Array '" + base + "' has more than three sizes");
    int size = StrToInt(piece);
    // A size of 0 is accepted and gives an array of no elements.
    if (size < 0) script::ScriptError("'" + piece + "' is not a valid array size");
    count *= size;
    if (count > limits::kArrayElements) script::ScriptError(limits::Refuse("the elements of an array"));
    var.dims[var.dimCount++] = size;
  }
  var.elementCount = static_cast<std::int32_t>(count);
  Append(std::move(var));
}

bool TVars::Exists(std::string_view name) const {
  std::size_t open = gbk::find(name, '[');
  return Find(Trim(name.substr(0, open))) != nullptr;
}

bool TVars::ResolveIndirection(std::string_view name, std::string& resolved) {
  // Example: when x holds the quoted text foo, "@x.y" resolves to "foo.y"; an x holding an empty
  // value names nothing.
  std::string_view rest = name.substr(1);
  std::size_t dot = gbk::find(rest, '.');
  std::string_view head = dot == script::npos ? rest : rest.substr(0, dot);
  // One level only: "@@x" names nothing.
  if (!head.empty() && head[0] == '@') return false;
  std::string value;
  GetValue(head, value);
  value = script::DropQuotes(value);
  if (value.empty()) return false;
  resolved = dot == script::npos ? value : value + "." + std::string(rest.substr(dot + 1));
  return true;
}

int TVars::ResolveIndex(std::string_view piece) {
  std::string text = Trim(piece);
  int index = 0;
  if (TryStrToInt(text, index)) return index;
  // An index names a plain variable or constant, never an element or an
  // indirection, so that index reading cannot recurse.
  if (text.find_first_of("[@") != std::string::npos) script::ScriptError("'" + text + "' is not a valid integer value");
  std::string value;
  GetValue(text, value);
  return StrToInt(value);
}

bool TVars::ElementPosition(const TVar& var, std::string list, std::size_t& position) {
  std::array<std::int64_t, 3> index{};
  // Every index is resolved before any bounds check, so each named index is looked up even when an
  // earlier one lies outside the array.
  for (int d = 0; d < var.dimCount; ++d) index[static_cast<std::size_t>(d)] = ResolveIndex(CutOutsideQuotes(list, ','));
  if (var.dimCount == 0) return false;
  std::int64_t pos = 0, stride = 1;
  for (int d = 0; d < var.dimCount; ++d) {
    std::int64_t i = index[static_cast<std::size_t>(d)];
    std::int64_t size = var.dims[static_cast<std::size_t>(d)];
    // An index outside its size gives no position, which GetValue reads as the initial element
    // value and SetValue turns into no store.
    if (i < 0 || i >= size) return false;
    pos += i * stride;
    stride *= size;
  }
  position = static_cast<std::size_t>(pos);
  return pos < var.elementCount;
}

std::uint8_t TVars::GetValue(std::string_view name, std::string& value) {
  std::string resolved;
  // Indirection is resolved first, so every later step sees the name it points to; a failed one
  // reads as an empty unknown value.
  if (!name.empty() && name[0] == '@') {
    if (!ResolveIndirection(name, resolved)) {
      value.clear();
      return kindUnknown;
    }
    name = resolved;
  }
  // A plain name is its own base: no parts to split off or copy.
  NameParts parts;
  const bool plain = script::IsPlainName(name);
  if (!plain) parts = SplitName(name);
  const std::string_view base = plain ? name : std::string_view(parts.base);
  // Constants are looked up before variables, so a constant's name always reads as the constant.
  if (script::LookupConstantAnyCase(base, value)) return kindInteger;
  if (TVar* var = Find(base)) {
    // A string with an index reads one character; e.g. s holding the quoted abc and s[2] gives the
    // quoted b.
    if (var->type == kindString && parts.hasList) {
      value = CharacterOf(var->value.Text(), ResolveIndex(CutOutsideQuotes(parts.list, ',')));
    } else if (IsArrayType(var->type) && parts.hasList) {
      std::size_t position = 0;
      bool inside = ElementPosition(*var, parts.list, position);
      value = ElementText(*var, inside ? position : static_cast<std::size_t>(-1));
      // For a string array a second list picks one character of the element just read.
      if (var->type == kindStringArray && parts.hasList2)
        value = CharacterOf(value, ResolveIndex(CutOutsideQuotes(parts.list2, ',')));
    } else {
      value = var->value.Text();
    }
    return var->type;
  }
  // A name that is neither constant nor variable is read as an upper-cased literal of the kind
  // ClassifyText gives; code 3 is reported as unknown.
  int code = ClassifyText(base);
  if (code == 3) {
    value.clear();
    return kindUnknown;
  }
  value = gbk::upper(base);
  return code == 0 ? kindString : code == 4 ? kindBoolean : kindInteger;
}

std::string_view TVars::ExpectedForm(const TVar& var, std::string_view value, std::string& converted) {
  // A value whose class matches the variable's type is used unchanged; any other is taken as a
  // name and replaced by what GetValue reads for it, such as another variable's value.
  int code = ClassifyText(value);
  bool expected = false;
  switch (var.type) {
    case kindBoolean: expected = code == 4; break;
    case kindString:
    case kindStringArray: expected = code == 0; break;
    case kindInteger:
    case kindIntegerArray: expected = code == 1; break;
    default: expected = code <= 2; break;
  }
  if (expected) return value;
  GetValue(value, converted);
  return converted;
}

std::uint8_t TVars::SetValue(std::string_view name, std::string_view value) {
  std::string resolved;
  if (!name.empty() && name[0] == '@') {
    if (!ResolveIndirection(name, resolved)) return kindUnknown;
    name = resolved;
  }
  NameParts parts;
  const bool plain = script::IsPlainName(name);
  if (!plain) parts = SplitName(name);
  TVar* var = Find(plain ? name : std::string_view(parts.base));
  if (!var) return kindUnknown;
  std::string converted;
  const std::string_view text = ExpectedForm(*var, value, converted);
  // Writes the first character after the value's opening quote; e.g. s holding the quoted abc and
  // s[2] set to the quoted x gives the quoted axc. The length is unchanged, so nothing is charged.
  if (var->type == kindString && parts.hasList) {
    int position = ResolveIndex(CutOutsideQuotes(parts.list, ','));
    if (position >= 1 && static_cast<std::size_t>(position) < var->value.Text().size() && text.size() >= 2)
      var->value.MutableText()[static_cast<std::size_t>(position)] = text[1];
  } else if (IsArrayType(var->type) && parts.hasList) {
    std::size_t position = 0;
    // An index outside the array stores nothing, yet the call still answers 0.
    if (ElementPosition(*var, parts.list, position)) StoreElement(*var, position, text);
  } else if (IsArrayType(var->type)) {
    FillElements(*var, text);
  } else {
    StoreValue(*var, ScriptValue(text));
  }
  return 0;
}

void TVars::Store(TVar& var, ScriptValue&& value) {
  // The decimal text of a whole number is an integer text, the form both
  // expect.
  if (value.IsWhole() && (var.type == kindInteger || var.type == kindReal)) {
    StoreValue(var, std::move(value));
    return;
  }
  std::string converted;
  const std::string_view text = ExpectedForm(var, value.Text(), converted);
  if (IsArrayType(var.type)) {
    FillElements(var, text);
  } else if (text.data() == value.Text().data()) {
    // When neither the variable nor the new value holds budget bytes, the value is moved in
    // without any accounting.
    if (var.held.Bytes() == 0 && ValueBytes(value) == 0) var.value = std::move(value);
    else StoreValue(var, std::move(value));
  } else {
    StoreValue(var, ScriptValue(text));
  }
}

void TVars::SetElementAt(int index, std::size_t position, const ScriptValue& value) {
  TVar& var = entries_[static_cast<std::size_t>(index)];
  // A whole number is the decimal text that a number element reads, as it
  // is kept.
  const bool number = var.type == kindIntegerArray || var.type == kindRealArray;
  // Whole numbers outside the int range fall through to the text path below.
  if (value.IsWhole() && number && value.WholeNumber() >= std::numeric_limits<int>::min() &&
      value.WholeNumber() <= std::numeric_limits<int>::max()) {
    if (position == script::npos) return;
    EnsureStorage(var);
    if (var.type == kindIntegerArray) var.intElements[position] = static_cast<int>(value.WholeNumber());
    else var.realElements[position] = value.WholeNumber();
    return;
  }
  std::string converted;
  const std::string_view text = ExpectedForm(var, value.Text(), converted);
  if (position != script::npos) StoreElement(var, position, text);
}

int TVars::ArrayX(std::string_view name) const {
  const TVar* var = Find(Trim(name));
  return var && IsArrayType(var->type) && var->dimCount >= 1 ? var->dims[0] : -1;
}

int TVars::ArrayY(std::string_view name) const {
  const TVar* var = Find(Trim(name));
  return var && IsArrayType(var->type) && var->dimCount >= 2 ? var->dims[1] : -1;
}

int TVars::GetEntry(int index, std::string& name) const {
  if (index < 0 || index >= Count()) return -1;
  name = entries_[static_cast<std::size_t>(index)].name;
  return entries_[static_cast<std::size_t>(index)].type;
}

namespace {

// Makes `to` a copy of `from` with empty element arrays, reusing the
// storage `to` already has.
void AssignShape(TVar& to, const TVar& from) {
  // Element texts are given back and the value is charged through StoreValue; the vectors keep
  // their capacity, so room already charged in to.held is reused.
  DropElements(to);
  StoreValue(to, from.value);
  to.name = from.name;
  to.elementCount = from.elementCount;
  to.dimCount = from.dimCount;
  to.dimText = from.dimText;
  to.type = from.type;
  to.dims = from.dims;
}

}  // namespace

TVar TVars::GetEntryShape(int index) const {
  TVar copy;
  AssignShape(copy, entries_.at(static_cast<std::size_t>(index)));
  return copy;
}

// Copying the entry copies its TextLease, which takes the same number of bytes again from the
// budget in use and may be refused.
void TVars::AddEntry(const TVar& entry) { Append(entry); }

void TVars::ResetValues(const TVars& other) {
  // Entries are matched by position, so other must have at least as many entries as this table, in
  // the same order.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const TVar& from = other.entries_[i];
    TVar& to = entries_[i];
    if (IsArrayType(from.type)) AssignShape(to, from);
    else if (to.held.Bytes() == 0 && ValueBytes(from.value) == 0) to.value = from.value;
    else StoreValue(to, from.value);
  }
}

void TVars::Release(TVar& var) {
  DropElements(var);
  // Swapping with empty vectors frees the capacity that clear in DropElements keeps.
  std::vector<std::int32_t>().swap(var.intElements);
  std::vector<double>().swap(var.realElements);
  std::vector<std::string>().swap(var.strElements);
  var.value = ScriptValue();
  // Setting held straight to zero gives back the value's bytes and the element room together,
  // without going through StoreValue.
  var.held.Resize(0);
}

void TVars::CopyShapes(const TVars& other) {
  // Shrinking destroys surplus entries, whose leases give their bytes back; each remaining entry
  // is then reshaped in place.
  entries_.resize(other.entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) AssignShape(entries_[i], other.entries_[i]);
  // The name indexes are copied as they stand, since every entry now has the same name at the same
  // position as in other.
  index_ = other.index_;
  indexed_ = other.indexed_;
  exact_ = other.exact_;
  exactIndexed_ = other.exactIndexed_;
  // Version moves by the entry count, as if each entry had been appended.
  version_ += entries_.size();
}
