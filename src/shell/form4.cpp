#include "shell/form4.h"

#include "platform/controls/formchrome.h"
#include "platform/screen.h"
#include "viewer/docviewer.h"

TForm4::TForm4() : TTopDocWindow(Kind::Hint) {
  SetBorderStyle(bsSizeable);
  SetBounds(0, 0, kWidth, kHeight);
  SetAlphaBlendValue(*this, 255);
  MakeViewer();
}

void TForm4::LoadDocument(const std::string& Text) {
  if (!Viewer) return;
  if (Text == CurrentDoc && !Visible() && !Text.empty()) {
    Show();
    return;
  }
  CurrentDoc = Text;
  std::string text = DecodeDocument(Text);
  if (Visible() && text.empty()) HideWindow();
  DropPlacePart(text);
  const ScreenPoint cursor = Current<ScreenService>().CursorPos();
  SetBounds(cursor.x - 1, cursor.y - 1, Width(), Height());
  Viewer->StartLoad(text);
  if (ShowModalNext) {
    ShowModalNext = false;
    ShowModal();
  }
}
