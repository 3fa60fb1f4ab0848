/*
 * Binds a page control to its name, object and source. A board loads its source as a record,
 * unless the source names a resource.
 */
#include "viewer/vclboard.h"

#include "base/streams.h"

void BindBoardSource(PageBoard& board, const std::string& source, std::string& Source, std::string& ResourceName) {
  // A prefixed source sets only ResourceName and clears Source, so the check below loads nothing.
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
  // When Board() gives no PageBoard, both Source and ResourceName are left as they were.
  if (Kind == vkGifImage) ResourceName = std::move(source);
  else if (Kind != vkBoard) Source = std::move(source);
  else if (PageBoard* board = Board()) BindBoardSource(*board, source, Source, ResourceName);
}
