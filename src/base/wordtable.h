#pragma once
// The one shape of the tables that say what a word of a text means: each
// entry is a word and what runs for it, and the table declares the rule by
// which a text has a word. An entry may declare a rule of its own where it
// differs from its table's (a whole word in a table of beginnings, an
// exact word in a table that also takes capitals). The first entry in the
// table's order that a text has is the one that runs.
//
// Words are GBK bytes; "in capitals" folds only single-byte letters
// (gbk::upper), so a double-byte character never matches a letter.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/gbk.h"

enum class WordRule : std::uint8_t {
  // The text, as it arrives, is the word.
  Exact,
  // The text, as it arrives or in capitals, is the word.
  Upper,
  // The text's first word (up to its first blank), trimmed and in
  // capitals, is the word; a text without a blank is one word.
  FirstWord,
  // The text, as it arrives, begins with the word.
  Prefix,
  // The target of a marked text ("____" target "____" rest, see
  // messagenames::Targeted), trimmed and in capitals, is the word; a text
  // without a second mark has no target.
  Targeted,
};

// Whether `text` has `word` by `rule`.
bool HasWord(WordRule rule, std::string_view text, std::string_view word);

// What a table's entries carry beside their word, handler and rule: nothing
// unless the table says.
struct NoExtra {};

template <class Handler, class Extra = NoExtra>
struct WordEntry {
  std::string_view Word;
  Handler Run;
  // The entry's own rule, where it differs from its table's.
  std::optional<WordRule> Rule = std::nullopt;
  [[no_unique_address]] Extra With = {};
};

// A table over an array of WordEntry that lives as long as the table,
// matched by `TableRule` unless an entry says otherwise.
template <WordRule TableRule, class Entry>
class WordTable {
public:
  template <std::size_t N>
  constexpr WordTable(const Entry (&entries)[N]) : entries_(entries) {}

  static constexpr WordRule RuleOf(const Entry& entry) { return entry.Rule.value_or(TableRule); }

  // The first entry that `text` has; nullptr when none does.
  const Entry* Find(std::string_view text) const {
    return Find(text, [](const Entry&) { return true; });
  }
  // The same among the entries that `keep` accepts.
  template <class Keep>
  const Entry* Find(std::string_view text, Keep&& keep) const {
    for (const Entry& entry : entries_)
      if (keep(entry) && HasWord(RuleOf(entry), text, entry.Word)) return &entry;
    return nullptr;
  }

private:
  std::span<const Entry> entries_;
};

// The same rule over many tables (the families of a host's words), looked
// up by hash: a text as it arrives first, then in capitals where the rule
// takes capitals and the word's first entry is not Exact. Only the rules
// whose word is the whole text qualify. A word that several tables hold
// keeps all its entries, in the order of the tables.
template <WordRule TableRule, class Entry>
class WordIndex {
  static_assert(TableRule == WordRule::Exact || TableRule == WordRule::Upper,
                "a hashed table needs a rule whose word is the whole text");

public:
  template <class... Tables>
  explicit WordIndex(const Tables&... tables) {
    (Add(std::span<const Entry>(tables)), ...);
  }

  // Every entry of the word that `text` has, in the order of the tables;
  // nullptr when there is none.
  const std::vector<const Entry*>* FindAll(std::string_view text) const {
    if (auto found = words_.find(std::string(text)); found != words_.end()) return &found->second;
    if constexpr (TableRule == WordRule::Upper) {
      const std::string upper = gbk::upper(text);
      if (upper == text) return nullptr;
      auto found = words_.find(upper);
      if (found != words_.end() && WordTable<TableRule, Entry>::RuleOf(*found->second.front()) != WordRule::Exact)
        return &found->second;
    }
    return nullptr;
  }
  // The first entry of the word that `text` has, or nullptr.
  const Entry* Find(std::string_view text) const {
    const std::vector<const Entry*>* all = FindAll(text);
    return all ? all->front() : nullptr;
  }

private:
  void Add(std::span<const Entry> table) {
    for (const Entry& entry : table) words_[std::string(entry.Word)].push_back(&entry);
  }

  std::unordered_map<std::string, std::vector<const Entry*>> words_;
};
