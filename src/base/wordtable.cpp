/*
 * Decides whether a text has a word by one rule; WordTable::Find calls it for each entry in table
 * order, so the first entry whose check passes is the one found.
 */
#include "base/wordtable.h"

#include "base/messagenames.h"
#include "base/sysutils.h"

bool HasWord(WordRule rule, std::string_view text, std::string_view word) {
  switch (rule) {
    case WordRule::Exact: return text == word;
    case WordRule::Upper:
      // Folding keeps the size, so a text of another size never matches.
      return text == word || (text.size() == word.size() && gbk::upper(text) == word);
    // Without a blank, find gives npos and substr keeps the whole text, so a one-word text is
    // compared whole.
    case WordRule::FirstWord: return gbk::upper(TrimView(text.substr(0, text.find(' ')))) == word;
    case WordRule::Prefix: return text.starts_with(word);
    case WordRule::Targeted: {
      const std::optional<messagenames::TargetedText> marked = messagenames::SplitTargeted(text);
      return marked && gbk::upper(TrimView(marked->Target)) == word;
    }
  }
  return false;
}
