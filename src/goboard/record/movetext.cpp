#include "goboard/record/movetext.h"

#include "base/sysutils.h"
#include "platform/dialogs.h"

namespace {

// End of the variation blocks that start at `from`, and the single byte
// after them (the ";" of the token).
std::size_t SkipVariationBlocks(std::string_view text, std::size_t from) {
  std::string_view rest = text.substr(from);
  CutVariationBlocks(rest);
  if (!rest.empty()) rest.remove_prefix(1);
  return text.size() - rest.size();
}

// A comment or mark text may hold "<" (only ">" and its end mark are kept
// out of it): inside a tag opened by "<C" or "<T", a "<" does not count,
// and the tag's text ends at its first ">", that of its end mark.
std::string_view CutBalancedBlock(std::string_view& text) {
  long balance = 0;
  bool inTagText = false;
  std::size_t end = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<' && !inTagText) {
      ++balance;
      inTagText = i + 1 < text.size() && (text[i + 1] == 'C' || text[i + 1] == 'T');
    } else if (text[i] == '>') {
      --balance;
      inTagText = false;
    }
    if (balance == 0) {
      end = i + 1;
      break;
    }
  }
  std::string_view block = text.substr(0, end);
  text.remove_prefix(end);
  return block;
}

}  // namespace

std::vector<std::string_view> CutVariationBlocks(std::string_view& text) {
  std::string_view digits = text.substr(0, text.find('<'));
  int count = StrToInt(digits);
  text.remove_prefix(digits.size());
  std::vector<std::string_view> blocks;
  for (int i = 0; i < count && !text.empty(); ++i) blocks.push_back(CutBalancedBlock(text));
  return blocks;
}

std::string_view VariationBlockText(std::string_view block) {
  std::size_t blank = block.find(' ');
  std::size_t start = blank == std::string_view::npos ? block.size() : blank + 1;
  std::size_t stop = block.size() >= 4 ? block.size() - 4 : 0;
  return start < stop ? block.substr(start, stop - start) : std::string_view();
}

std::string_view CutMoveToken(std::string_view& text) {
  if (text.empty()) return {};
  std::size_t close = text.find(']');
  std::size_t probe = close == std::string_view::npos ? 0 : close + 1;
  char next = probe < text.size() ? text[probe] : '\0';
  std::size_t end;
  if (next == ';') {
    end = text.find(';') + 1;
  } else if (next == '<') {
    std::size_t at = probe;
    for (;;) {
      std::size_t gt = text.find('>', at);
      if (gt == std::string_view::npos) {
        Current<DialogService>().ShowMessage("error SGF string\r\n" + std::string(text));
        text = {};
        return {};
      }
      at = gt + 1;
      if (at >= text.size() || text[at] != '<') break;
    }
    end = at < text.size() && text[at] == ';' ? at + 1 : SkipVariationBlocks(text, at);
  } else {
    end = SkipVariationBlocks(text, close == std::string_view::npos ? 0 : close + 1);
  }
  std::string_view token = text.substr(0, end);
  text.remove_prefix(end);
  return token;
}

std::string RemoveLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

std::string EscapeTagText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') out += "&#LT";
    else if (c == '>') out += "&#GT";
    else out += c;
  }
  return out;
}
