#include "markup/parse/pagelines.h"

#include <utility>
#include <vector>

#include "base/gbk.h"

namespace {

// The tags that open a board block and the keywords that end it, as the
// parser finds them.
struct BoardBlock {
  std::string_view open;
  std::string_view close;
};
constexpr BoardBlock kBoardBlocks[] = {{"<BOARDSHOW ", "/BOARDSHOW"}, {"<BOARDINPUT ", "/BOARDINPUT"}};

// Where each board block of the joined text begins and ends.
std::vector<std::pair<std::size_t, std::size_t>> BoardBlocks(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> blocks;
  for (std::size_t from = 0;;) {
    std::size_t open = std::string_view::npos;
    const BoardBlock* first = nullptr;
    for (const BoardBlock& block : kBoardBlocks) {
      const std::size_t at = gbk::findNoCase(text, block.open, from);
      if (at < open) {
        open = at;
        first = &block;
      }
    }
    if (!first) return blocks;
    const std::size_t close = gbk::findNoCase(text, first->close, open + first->open.size());
    if (close == std::string_view::npos) return blocks;
    blocks.emplace_back(open, close);
    from = close + first->close.size();
  }
}

}  // namespace

std::string JoinPageLines(const TStringList& lines) {
  std::string joined;
  std::vector<std::size_t> ends;
  for (const std::string& line : lines.Lines()) {
    joined += line;
    ends.push_back(joined.size());
  }
  const auto blocks = BoardBlocks(joined);
  if (blocks.empty()) return joined;
  std::string out;
  std::size_t from = 0;
  auto block = blocks.begin();
  for (std::size_t end : ends) {
    while (block != blocks.end() && block->second <= end) ++block;
    if (block == blocks.end()) break;
    if (end <= block->first) continue;
    out.append(joined, from, end - from).append("\r\n");
    from = end;
  }
  return out.append(joined, from);
}
