#pragma once
// The typed variable table of the script language: scalars and arrays of
// up to three dimensions, "@" indirection, element and character indexes,
// the built-in constants, and the array files of the table.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/values/scripthooks.h"
#include "script/values/scriptvalue.h"
#include "script/values/textbudget.h"

// One variable. Only the element array of the variable's type is used.
// What it holds is changed only through its table, which keeps `held`, the
// bytes of its value's text, of its element storage and of its string
// elements' texts, in the scripts' text budget.
struct TVar {
  std::string name;
  ScriptValue value;
  std::vector<std::int32_t> intElements;
  std::vector<double> realElements;
  std::vector<std::string> strElements;
  std::int32_t elementCount = 0;
  std::uint8_t dimCount = 0;
  std::string dimText;  // "10,20,"
  std::uint8_t type = kindBoolean;
  std::array<std::int32_t, 3> dims{};
  TextLease held;
  std::int64_t elementTexts = 0;  // the part of `held` the string elements' texts take
};

class TVars {
public:
  // A value's text of up to this many bytes holds none of the budget: it is
  // no longer than a number written out.
  static constexpr std::size_t kShortText = 16;

  // Declares a variable; a name declared before (exactly, for arrays the
  // part before "[") only gets the new type. Array sizes are integer
  // literals in brackets after the name.
  void Declare(std::string_view name, int type);
  bool Exists(std::string_view name) const;
  // Value and kind of a name, an element, a character of a string, a
  // constant or a literal; kindUnknown for an unknown name.
  std::uint8_t GetValue(std::string_view name, std::string& value);
  // Assigns a value; kindUnknown when no variable has that name, else 0.
  std::uint8_t SetValue(std::string_view name, std::string_view value);

  // The first entry of a name, without regard to case; -1 when there is
  // none. Entries are only ever appended, so an index stays that name's.
  int FindIndex(std::string_view name) const;
  const TVar& Entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  // SetValue of a plain name (no "@", no index list) found at `index`; a
  // whole number goes into a number variable as it is kept, here without a
  // call when the variable holds no long text.
  void SetAt(int index, ScriptValue&& value) {
    TVar& var = entries_[static_cast<std::size_t>(index)];
    if (KeepsAsItIs(var, value)) var.value = std::move(value);
    else Store(var, std::move(value));
  }
  void SetAt(int index, const ScriptValue& value) {
    TVar& var = entries_[static_cast<std::size_t>(index)];
    if (KeepsAsItIs(var, value)) var.value = value;
    else Store(var, ScriptValue(value));
  }
  // SetValue of an element of the array variable found at `index`, at a
  // position ElementAtIndexes found (npos: outside the array, where
  // nothing is stored).
  void SetElementAt(int index, std::size_t position, const ScriptValue& value);
  // First or second size of an array variable; -1 when there is none.
  int ArrayX(std::string_view name) const;
  int ArrayY(std::string_view name) const;

  // Entry copies: name and type of an entry (-1 past the last one), a copy
  // with empty element arrays of the same size, and appending a copy.
  int GetEntry(int index, std::string& name) const;
  TVar GetEntryShape(int index) const;
  void AddEntry(const TVar& entry);
  // Replaces the entries by copies of another table's, arrays empty, as
  // GetEntryShape and AddEntry for every entry would.
  void CopyShapes(const TVars& other);
  // The same for a table that holds such copies of the other's entries
  // already: their values and arrays start anew.
  void ResetValues(const TVars& other);
  // Every entry that holds a long text or elements lets them go (its value
  // becomes the empty text, its array empty): for a table kept to be reset
  // later.
  void ReleaseValues() {
    for (TVar& var : entries_)
      if (var.held.Bytes() != 0) Release(var);
  }
  int Count() const { return static_cast<int>(entries_.size()); }
  // Changes whenever an entry is added.
  std::uint64_t Version() const { return version_; }

  // Array and string files. Each answers 0 when handled here (a refused
  // file name included) and kindUnknown when `name` is no array variable
  // of this table. With a stream hook, LOADFROMFILE and SAVETOFILE go
  // through the host; without one they take names below "data\" or
  // "system\" only.
  void SetStreamHook(TLoadStream hook) { streamHook_ = std::move(hook); }
  std::uint8_t LoadFromFile(std::string_view name, std::string_view fileName);
  std::uint8_t SaveToFile(std::string_view name, std::string_view fileName);
  std::uint8_t ExtraLoadFromFile(std::string_view name, std::string_view fileName);
  std::uint8_t ExtraSaveToFile(std::string_view name, std::string_view fileName);
  std::uint8_t SysLoadStrings(std::string_view name, std::string_view fileName);
  std::uint8_t SysSaveStrings(std::string_view name, std::string_view fileName);
  std::uint8_t SysLoadFile(std::string_view name);
  // Writes the shelf file only when `mayWrite`; otherwise the statement is
  // handled and writes nothing, as for a refused name.
  std::uint8_t SysSaveFile(std::string_view name, bool mayWrite);

private:
  // What SetAt keeps as it is, into a variable that holds no long text: a
  // whole number into a number variable, a short text that opens with a
  // quote (the form a string takes) into a string variable.
  static bool KeepsAsItIs(const TVar& var, const ScriptValue& value) {
    if (var.held.Bytes() != 0) return false;
    if (value.IsWhole()) return var.type == kindInteger || var.type == kindReal;
    if (var.type != kindString || value.IsTruth()) return false;
    const std::string& text = value.Text();
    return !text.empty() && text.size() <= kShortText && text[0] == '"';
  }
  // SetAt of any other value.
  void Store(TVar& var, ScriptValue&& value);
  bool ResolveIndirection(std::string_view name, std::string& resolved);
  // The first entry of that name, without regard to case.
  TVar* Find(std::string_view name);
  const TVar* Find(std::string_view name) const;
  void Append(TVar entry);
  // The first entry of exactly that name; -1 when there is none.
  int FindExact(std::string_view name);
  int ResolveIndex(std::string_view piece);
  bool ElementPosition(const TVar& var, std::string list, std::size_t& position);
  // The value as the variable's type expects it: the value itself, or
  // else what it names, looked up into `converted`.
  std::string_view ExpectedForm(const TVar& var, std::string_view value, std::string& converted);
  TVar* FindArray(std::string_view name);
  // An element of a string array set to a text (quoted as stored).
  static void StoreElementText(TVar& var, std::size_t position, std::string text);
  static void Release(TVar& var);
  void LoadArrayText(TVar& var, std::string_view bytes);
  void LoadLines(TVar& var, const std::vector<std::string>& lines);

  std::vector<TVar> entries_;
  // Upper-case name to its first entry, kept for larger tables.
  mutable std::unordered_map<std::string, int> index_;
  mutable std::size_t indexed_ = 0;
  // Exact name to its first entry, for declarations.
  std::unordered_map<std::string, int> exact_;
  std::size_t exactIndexed_ = 0;
  std::uint64_t version_ = 0;
  TLoadStream streamHook_;
};

// The text of an element as a lookup gives it: an integer in decimal, a
// real as a number, a string element as stored; past the stored elements
// the initial value.
std::string ElementText(const TVar& var, std::size_t position);
// The same as a value: an integer element as a whole number.
void ElementValue(const TVar& var, std::size_t position, ScriptValue& value);
// Where the element of an array variable lies that an index list of
// these values names, as a lookup of the name with that list finds it
// (npos when it lies outside the array): true when the variable is an
// array with one value for each of its sizes and every value is written
// as a whole number; otherwise the list must be read the long way.
bool ElementAtIndexes(const TVar& var, const std::string* values, std::size_t count, std::size_t& position);
// The same for indexes that are numbers already.
bool ElementAtNumbers(const TVar& var, const int* index, std::size_t count, std::size_t& position);
// Gives an array new sizes; its elements start anew.
void Reshape(TVar& var, const std::vector<std::int32_t>& sizes);

// Whether `upperName` is one of the six file statements that name an array
// and a file (LOADFROMFILE, SAVETOFILE, SYSLOADSTRINGS, SYSSAVESTRINGS,
// EXTRALOADFROMFILE, EXTRASAVETOFILE); SYSLOADFILE and SYSSAVEFILE name
// only an array.
bool IsArrayFileStatement(std::string_view upperName);

// Runs the file statement `upperName` (one of the six above) on a table;
// kindUnknown when the array is not in it or the name is no such
// statement.
std::uint8_t RunFileOperation(TVars& vars, std::string_view upperName, std::string_view array, std::string_view file);
// The same for SYSLOADFILE and SYSSAVEFILE; SYSSAVEFILE writes only when
// `mayWriteShelf`.
std::uint8_t RunShelfFileOperation(TVars& vars, std::string_view upperName, std::string_view array, bool mayWriteShelf);
