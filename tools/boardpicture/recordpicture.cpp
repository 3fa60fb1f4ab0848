#include "recordpicture.h"

#include <algorithm>

#include "base/sysutils.h"
#include "goboard/record/qipu.h"
#include "goboard/widget/board.h"
#include "platform/bitmap.h"

std::unique_ptr<TBitmap> DrawRecordPosition(std::string_view record, const TRecordPicture& options,
                                            std::vector<std::string>& messages) {
  TQipu header;
  header.LoadFromText(record);
  TBoard board;
  board.OnMessage = [&](std::string& text) { messages.push_back(text); };
  if (!board.SetBoardSize(header.BoardSize))
    throw EConvertError("a board of " + IntToStr(header.BoardSize) + " lines cannot be drawn");
  board.SetShowAxis(options.Axis);
  board.SetStoneStyle(options.Shaded ? 1 : 0);
  board.SetWidth(options.Width);
  board.Record().LoadFromText(record);
  if (options.Move < 0) {
    board.Navigate(TStepList::NavLast);
  } else {
    board.Navigate(std::max(options.Move, 1));
    if (options.Move == 0) board.Navigate(TStepList::NavBack);
  }
  board.SetShowNumbers(options.Numbers);
  auto picture = std::make_unique<TBitmap>();
  picture->Assign(board.Image());
  return picture;
}
