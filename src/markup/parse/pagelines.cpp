#include "markup/parse/pagelines.h"

#include <iterator>
#include <utility>
#include <vector>

#include "base/gbk.h"
#include "base/sysutils.h"

namespace {

// The tags that open a board block and the keywords that end it, as the
// parser finds them.
struct BoardBlock {
  std::string_view open;
  std::string_view close;
};
constexpr BoardBlock kBoardBlocks[] = {{"<BOARDSHOW ", "/BOARDSHOW"}, {"<BOARDINPUT ", "/BOARDINPUT"}};

// Where each board block of the joined text begins and ends. Each kind's
// next opening is searched for again only once the blocks passed it, so
// that the text is read about once however many blocks it holds.
std::vector<std::pair<std::size_t, std::size_t>> BoardBlocks(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> blocks;
  constexpr std::size_t kKinds = std::size(kBoardBlocks);
  std::size_t next[kKinds];
  for (std::size_t k = 0; k < kKinds; ++k) next[k] = gbk::findNoCase(text, kBoardBlocks[k].open, 0);
  for (std::size_t from = 0;;) {
    std::size_t open = std::string_view::npos;
    const BoardBlock* first = nullptr;
    for (std::size_t k = 0; k < kKinds; ++k) {
      if (next[k] != std::string_view::npos && next[k] < from)
        next[k] = gbk::findNoCase(text, kBoardBlocks[k].open, from);
      if (next[k] < open) {
        open = next[k];
        first = &kBoardBlocks[k];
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

PageParts SplitScene(std::string_view Source) {
  constexpr std::string_view kSceneStart = "<SCENE>";
  constexpr std::string_view kSceneEnd = "</SCENE>";
  const std::size_t end = gbk::find(Source, kSceneEnd);
  if (end == std::string_view::npos) return {{}, std::string(Source)};
  std::string_view scene = Source.substr(0, end);
  if (const std::size_t start = gbk::find(scene, kSceneStart); start != std::string_view::npos)
    scene = scene.substr(start + kSceneStart.size());
  return {Trim(scene), Trim(Source.substr(end + kSceneEnd.size()))};
}
