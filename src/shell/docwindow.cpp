#include "shell/docwindow.h"

#include "base/entities.h"
#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "platform/controls/formchrome.h"
#include "platform/screen.h"
#include "viewer/docviewer.h"

namespace {

namespace mn = messagenames;

// The value of a window word: the upper-cased copy after the keyword and
// the blank behind it.
std::string ValueOf(const std::string& upper, std::string_view keyword) {
  std::string rest = upper.substr(keyword.size());
  if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
  return Trim(rest);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

TDocWindow::TDocWindow(Kind kind) : kind_(kind) {}

TDocWindow::~TDocWindow() = default;

void TDocWindow::MakeViewer() {
  Viewer = std::make_unique<TDOCViewer>();
  Viewer->SetParent(&Window());
  Viewer->SetAlign(alClient);
  Viewer->OnSendMessage = [this](std::string& msg) { DocViewerSendMessage(msg); };
  Viewer->Show();
  Window().OnMouseWheel = [this](TShiftState, int delta, TPoint, bool& handled) {
    if (!Viewer) return;
    if (delta < 0) Viewer->WheelDown();
    else Viewer->WheelUp();
    handled = true;
  };
}

void TDocWindow::SetBookPath(const std::string& Path) {
  if (Viewer) Viewer->ArchiveName = Path;
}

void TDocWindow::SetParentTitle(const std::string& Title) {
  if (Viewer) Viewer->ParentTitle = Title;
}

bool TDocWindow::DropPlacePart(std::string& Text) {
  if (!Text.starts_with(':')) return false;
  Text.erase(0, 1);
  if (const std::size_t colon = Text.find(':'); colon != std::string::npos) Text.erase(0, colon);
  return true;
}

std::string TDocWindow::DecodeDocument(const std::string& Text) { return LineBreakCodesToBR(DecodeGT(DecodeLT(Text))); }

void TDocWindow::LoadDocument(const std::string& Text) {
  if (!Viewer) return;
  TWinControl& window = Window();
  if (Text == CurrentDoc) {
    if (!window.Visible() && !Text.empty()) window.Show();
    return;
  }
  CurrentDoc = Text;
  std::string text = DecodeDocument(Text);
  if (window.Visible() && text.empty()) HideWindow();
  if (DropPlacePart(text)) {
    const ScreenPoint cursor = Current<ScreenService>().CursorPos();
    window.SetBounds(cursor.x, cursor.y, window.Width(), window.Height());
  }
  if (gbk::upper(text).starts_with("HTTP://"))
    Viewer->OpenURL(DecodeQuestionMark(ReplaceAll(text, "&#63;", "?")), PathOrigin::Page);
  else Viewer->StartLoad(text);
  if (!window.Visible() && ShowModalNext) {
    ShowModalNext = false;
    ShowModally();
  }
  ShowModalNext = false;
}

void TDocWindow::RefreshLayout() {
  if (Viewer && !CurrentDoc.empty()) Viewer->Relayout();
}

void TDocWindow::HideWindow() {
  TWinControl& window = Window();
  if (!window.Visible()) return;
  window.Hide();
  if (kind_ != Kind::Hint && Viewer) Viewer->RunScriptCall("OnHide");
}

bool TDocWindow::MayClose() {
  if (!Viewer) return true;
  std::string online;
  try {
    online = Trim(Viewer->GetScriptVariable("OnLine"));
  } catch (const std::exception&) {
    return true;  // a page that cannot say does not hold its window
  }
  return online != "1" && online != "\"1\"";
}

void TDocWindow::PassOn(std::string& Msg) {
  if (OnSendOut) OnSendOut(Msg);
}

void TDocWindow::SubCommand(std::string& Msg) { PassOn(Msg); }

void TDocWindow::DocViewerSendMessage(std::string& Msg) {
  const bool hint = kind_ == Kind::Hint;
  const std::string upper = gbk::upper(Trim(Msg));
  auto is = [&](std::string_view word) { return upper.starts_with(word); };
  TWinControl& window = Window();
  try {
    if (is(mn::TargetMark)) {
      SubCommand(Msg);
    } else if (is("ALFABLEND ") && !hint) {
      SetAlphaBlend(StrToInt(ValueOf(upper, "ALFABLEND")));
    } else if (is("WITHIN")) {
      SetStayOnTop();
    } else if (is("WIDTH ")) {
      Place("WIDTH", ValueOf(upper, "WIDTH"));
    } else if (is("LEFT ") && !hint) {
      Place("LEFT", ValueOf(upper, "LEFT"));
    } else if (is("TOP ") && !hint) {
      Place("TOP", ValueOf(upper, "TOP"));
    } else if (is("HEIGHT ")) {
      Place("HEIGHT", ValueOf(upper, "HEIGHT"));
    } else if (is("TOOLWIN")) {
      SetBorder(Border::Tool, false);
    } else if (is("SIZETOOLWIN")) {
      SetBorder(Border::SizeTool, false);
    } else if (is(mn::CanSizeWord) && !hint) {
      SetBorder(Border::Sizeable, true);
    } else if (is(mn::NoBorderWord)) {
      SetBorder(Border::None, false);
    } else if (is(mn::TitleWord)) {
      if (const std::string title = Trim(Msg.substr(mn::TitleWord.size())); !title.empty()) SetTitle(title);
    } else if (is("VISIBLE")) {
      if (!window.Visible()) window.Show();
    } else if (is("SHOWMODAL")) {
      if (kind_ == Kind::Popup || hint) ShowModalNext = true;
    } else if (is(mn::CloseWord)) {
      HideWindow();
    } else if (kind_ == Kind::Embedded || kind_ == Kind::Nested) {
      PassOn(Msg);
    }
  } catch (const std::exception&) {
    // A number that is no number ends the handling of the message.
  }
}

void TDocWindow::Place(const std::string& Word, const std::string& Value) {
  TWinControl& w = Window();
  int left = w.Left(), top = w.Top(), width = w.Width(), height = w.Height();
  const bool relative = kind_ == Kind::Embedded || kind_ == Kind::Nested;
  if (!relative) {
    const int n = StrToInt(Value);
    if (Word == "WIDTH") width = n;
    else if (Word == "LEFT") left = n;
    else if (Word == "TOP") top = n;
    else height = n;
    w.SetBounds(left, top, width, height);
    return;
  }
  // Negative numbers count from the parent's right or bottom edge.
  const int parentWidth = w.Parent() ? w.Parent()->ClientWidth() : 0;
  const int parentHeight = w.Parent() ? w.Parent()->ClientHeight() : 0;
  if (Word == "WIDTH") {
    if (Value == "TORIGHT") {
      width = parentWidth - left;
    } else {
      const int n = StrToInt(Value);
      width = n < 0 ? parentWidth + n - left : n;
    }
  } else if (Word == "HEIGHT") {
    if (Value == "TOBOTTOM") {
      height = parentHeight - top;
    } else {
      const int n = StrToInt(Value);
      height = n < 0 ? parentHeight + n - top : n;
    }
  } else {
    const int n = StrToInt(Value);
    if (Word == "LEFT") left = n < 0 ? parentWidth + n : n;
    else top = n < 0 ? parentHeight + n : n;
  }
  w.SetBounds(left, top, width, height);
}

TTopDocWindow::TTopDocWindow(Kind kind) : TDocWindow(kind) {
  OnCloseQuery = [this](bool& canClose) {
    if (WindowKind() == Kind::Hint) return;
    canClose = MayClose();
    if (canClose && Viewer) Viewer->RunScriptCall("OnHide");
  };
}

void TTopDocWindow::SetBorder(Border Style, bool MinMaxButtons) {
  switch (Style) {
    case Border::None: SetBorderStyle(bsNone); break;
    case Border::Single:
    case Border::Tool: SetBorderStyle(bsSingle); break;
    case Border::Sizeable:
    case Border::SizeTool: SetBorderStyle(bsSizeable); break;
  }
  SetToolWindow(*this, Style == Border::Tool || Style == Border::SizeTool);
  SetBorderIcons(*this, {.Minimize = MinMaxButtons, .Maximize = MinMaxButtons});
}

void TTopDocWindow::SetAlphaBlend(int Level) { SetAlphaBlendValue(*this, Level); }

void TTopDocWindow::SetStayOnTop() { ::SetStayOnTop(*this, true); }

TChildDocWindow::TChildDocWindow(Kind kind) : TDocWindow(kind) {
  OnCloseQuery = [this](bool& canClose) {
    canClose = MayClose();
    if (canClose && Viewer) Viewer->RunScriptCall("OnHide");
  };
}

void TChildDocWindow::SetBorder(Border Style, bool) {
  switch (Style) {
    case Border::None: SetBorderStyle(bsNone); break;
    case Border::Single:
    case Border::Tool: SetBorderStyle(bsSingle); break;
    case Border::Sizeable:
    case Border::SizeTool: SetBorderStyle(bsSizeable); break;
  }
  SetToolWindow(Style == Border::Tool || Style == Border::SizeTool);
}
