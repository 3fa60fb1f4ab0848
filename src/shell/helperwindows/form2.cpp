/*
 * Builds the debug window: a memo fills the area above a 41-pixel bottom panel, and that panel's
 * "clear" button empties the memo.
 */
#include "shell/helperwindows/form2.h"

namespace {

constexpr int kWidth = 636;
constexpr int kHeight = 485;
constexpr int kPanelHeight = 41;

}  // namespace

TForm2::TForm2() {
  SetCaption("Form2");
  SetBounds(0, 0, kWidth, kHeight);
  SetStayOnTop(true);
  Memo1.SetParent(this);
  Memo1.SetBounds(0, 0, kWidth, kHeight - kPanelHeight);
  Panel1.SetParent(this);
  Panel1.SetBounds(0, kHeight - kPanelHeight, kWidth, kPanelHeight);
  Button1.SetParent(&Panel1);
  Button1.SetCaption("clear");
  Button1.SetBounds(8, 8, 75, 25);
  Button1.OnClick = [this] { Memo1.SetText(""); };
}
