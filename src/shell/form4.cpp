#include "shell/form4.h"

#include <algorithm>

#include "markup/layout/simplecellitem.h"
#include "platform/controls/formchrome.h"
#include "platform/controls/scrollbars.h"
#include "platform/screen.h"
#include "viewer/docviewer.h"
#include "viewer/page/doccontent.h"
#include "viewer/page/pagecore.h"

TForm4::TForm4() : TTopDocWindow(Kind::Hint) {
  SetBorderStyle(bsNone);
  MakeTipWindow(*this);
  SetBounds(0, 0, kMaxWidth, kMaxHeight);
  SetAlphaBlendValue(*this, 255);
  MakeViewer();
}

int TForm4::PageWidth() { return TDOCViewer::TextWidthOf(kMaxWidth - 2 * kTipFrameWidth); }

void TForm4::LoadDocument(const std::string& Text) {
  if (!Viewer) return;
  ShowModalNext = false;
  if (Text == CurrentDoc && !Visible() && !Text.empty()) {
    PlaceAtCursor();
    Show();
    return;
  }
  CurrentDoc = Text;
  std::string text = DecodeDocument(Text);
  if (Visible() && text.empty()) HideWindow();
  DropPlacePart(text);
  SetBounds(Left(), Top(), kMaxWidth, kMaxHeight);
  Viewer->StartLoad(text);
  FitToText();
  PlaceAtCursor();
  ShowModalNext = false;
}

void TForm4::FitToText() {
  const TDOCContent& page = Viewer->Page().Content();
  if (page.Count() == 0) return;
  int widest = 0;
  for (int line = page.FirstLine; line <= page.LastLine; ++line) {
    int used = line;
    page.LineWidth(used);
    widest = std::max(widest, used);
  }
  // The page's margins shrink with its width, so the text laid out at the
  // largest width keeps its lines at this one. The view lays its text out
  // clear of the vertical bar's room, bar or not.
  const TSimpleCellItem& flow = page.Items(0);
  const int margins = flow.Left + flow.MarginLeft + flow.MarginRight;
  // The tip's frame lies around the view.
  const int frameWidth = Width() - ClientWidth(), frameHeight = Height() - ClientHeight();
  const int width = std::min(widest + margins + kTextSlack + kScrollBarExtent + frameWidth, kMaxWidth);
  SetBounds(Left(), Top(), width, Height());
  Viewer->Relayout();
  const TSimpleCellItem& last = page.Items(page.Count() - 1);
  const int height = std::clamp(last.Top + last.Height + kTextSlack + frameHeight, 1, kMaxHeight);
  SetBounds(Left(), Top(), width, height);
}

// Above the line under the pointer, where the tip hides what was read
// already rather than the row that comes next; below the pointer when the
// screen has no room above.
void TForm4::PlaceAtCursor() {
  ScreenService& screen = Current<ScreenService>();
  const ScreenPoint cursor = screen.CursorPos();
  int left = cursor.x, top = cursor.y - kAbovePointer - Height();
  const int screenWidth = screen.Width(), screenHeight = screen.Height();
  if (top < 0) top = cursor.y + kBelowPointer;
  if (screenWidth > 0 && screenHeight > 0) {
    left = std::clamp(left, 0, std::max(screenWidth - Width(), 0));
    top = std::clamp(top, 0, std::max(screenHeight - Height(), 0));
  }
  SetBounds(left, top, Width(), Height());
}
