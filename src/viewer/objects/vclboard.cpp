#include "viewer/objects/vclboard.h"

#include <exception>

#include "base/streams.h"

namespace {

// "找不到棋谱：" and "无法读取棋谱：", each followed by the record's name.
constexpr std::string_view kRecordMissing = "\xD5\xD2\xB2\xBB\xB5\xBD\xC6\xE5\xC6\xD7\xA3\xBA";
constexpr std::string_view kRecordUnreadable = "\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1\xC6\xE5\xC6\xD7\xA3\xBA";

}  // namespace

void BindBoardSource(PageBoard& board, const std::string& source, std::string& Source, std::string& ResourceName) {
  if (source.starts_with(kResourcePrefix)) {
    ResourceName = source.substr(kResourcePrefix.size());
    Source.clear();
  } else {
    Source = source;
  }
  if (Source.empty()) return;
  TMemoryStream record(Source);
  record.SetPosition(0);
  board.LoadFromStream(record);
}

void TVCLBoard::Bind(std::string name, std::string source, Object obj) {
  Name = std::move(name);
  object_ = std::move(obj);
  if (Kind == vkGifImage) ResourceName = std::move(source);
  else if (Kind != vkBoard) Source = std::move(source);
  else if (PageBoard* board = Board()) BindBoardSource(*board, source, Source, ResourceName);
}

// A missing record loads as an empty one, so that the board, like one
// whose record cannot be read, offers no line to switch to.
void LoadNamedRecord(PageBoard& board, TMemoryStream& record, std::string_view name) {
  const bool missing = record.Size() == 0;
  bool read = true;
  try {
    board.LoadFromStream(record);
  } catch (const std::exception&) {
    read = false;
  }
  if (missing) board.SetCommentText(std::string(kRecordMissing) + std::string(name));
  else if (!read) board.SetCommentText(std::string(kRecordUnreadable) + std::string(name));
}
