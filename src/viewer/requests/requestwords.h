#pragma once
// What a request of a page host's queue means when it runs. Every page host
// (the page view, a nested document) runs its pending request through a
// table of the words it serves, looked up here, so that a word is matched
// the same way wherever it is served: a word without a trailing blank
// ("PAINT", "DOCREWRITE") is the whole request in any case; any other word
// ("RUNSCRIPT ") begins the request as written, and the rest of the request
// is its argument. The words are named in base/messagenames.h; a request no
// entry matches does nothing, so that the queue goes on.
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/wordtable.h"

// Runs the request on `host`, given the text after the word (empty for a
// whole word).
template <class Host>
using RequestWord = WordEntry<void (*)(Host& host, const std::string& Argument)>;

// The rule of a request word (base/wordtable.h), by the convention above.
constexpr WordRule RequestWordRule(std::string_view word) {
  return word.ends_with(' ') ? WordRule::Prefix : WordRule::Upper;
}

// Whether `request` has `word`, by the rule above.
inline bool HasRequestWord(std::string_view request, std::string_view word) {
  return HasWord(RequestWordRule(word), request, word);
}

// Runs `request` through the entry of `words` that matches it, the first
// one in the table's order; false when none does.
template <class Host>
bool RunRequestWord(Host& host, std::span<const RequestWord<std::type_identity_t<Host>>> words,
                    const std::string& request) {
  for (const RequestWord<Host>& word : words) {
    if (!HasRequestWord(request, word.Word)) continue;
    word.Run(host, RequestWordRule(word.Word) == WordRule::Prefix ? request.substr(word.Word.size()) : std::string());
    return true;
  }
  return false;
}
