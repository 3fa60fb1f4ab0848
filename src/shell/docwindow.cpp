/*
 * Loads documents into a viewer that fills a window and carries out the window words that the page
 * sends back. LoadDocument decodes the text, may move the window to the cursor, then opens it as a
 * link or loads it as a page, and shows it modally when a ShowModal word set the flag. The
 * viewer's messages return through DocViewerSendMessage to TakeWindowWord, which sizes, frames,
 * shows or hides the window through the subclass's virtual functions. Embedded and nested windows
 * place themselves relative to their parent and pass on messages no word takes; pop-up and hint
 * windows use absolute numbers and drop such messages.
 */
#include "shell/docwindow.h"

#include "base/entities.h"
#include "base/gbk.h"
#include "base/messagenames.h"
#include "base/sysutils.h"
#include "base/wordtable.h"
#include "platform/controls/formchrome.h"
#include "platform/screen.h"
#include "viewer/docviewer.h"

namespace {

namespace mn = messagenames;

// The value of a window word: the upper-cased text after it, trimmed.
std::string ValueOf(const std::string& upper, std::string_view word) {
  return Trim(std::string_view(upper).substr(word.size()));
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // replaced again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

TDocWindow::TDocWindow(Kind kind) : kind_(kind) {}

TDocWindow::~TDocWindow() = default;

// The viewer's messages and the window's wheel both lead back to this object, so the viewer must
// be made before the window can get either.
void TDocWindow::MakeViewer() {
  Viewer = std::make_unique<TDOCViewer>();
  Viewer->SetParent(&Window());
  Viewer->SetAlign(alClient);
  Viewer->OnSendMessage = [this](std::string& msg) { DocViewerSendMessage(msg); };
  Viewer->Show();
  Window().OnMouseWheel = [this](TShiftState, int delta, TPoint, bool& handled) {
    if (Viewer) Viewer->ScrollByWheel(delta, handled);
  };
}

void TDocWindow::SetBookPath(const std::string& Path) {
  if (Viewer) Viewer->ArchiveName = Path;
}

void TDocWindow::SetParentTitle(const std::string& Title) {
  if (Viewer) Viewer->ParentTitle = Title;
}

// ":top:page" becomes "top:page", then ":page" (the text up to the second colon is erased);
// ":page" without a second colon becomes "page". Both return true.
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
  // The same raw text does not reload; it only shows a hidden window again, and only when the text
  // is not empty.
  if (Text == CurrentDoc) {
    if (!window.Visible() && !Text.empty()) window.Show();
    return;
  }
  // The raw text is kept, so the next call compares like with like.
  CurrentDoc = Text;
  std::string text = DecodeDocument(Text);
  if (window.Visible() && text.empty()) HideWindow();
  // The window's top-left corner moves to the cursor, keeping its size.
  if (DropPlacePart(text)) {
    const ScreenPoint cursor = Current<ScreenService>().CursorPos();
    window.SetBounds(cursor.x, cursor.y, window.Width(), window.Height());
  }
  // The text is compared in capitals against the link prefix. A link has "&#63;" turned back into
  // "?" before it opens.
  if (gbk::upper(text).starts_with(mn::HttpLink))
    Viewer->OpenURL(DecodeQuestionMark(ReplaceAll(text, "&#63;", "?")), PathOrigin::Page);
  else Viewer->StartLoad(text);
  // The flag is cleared before ShowModally, so loads made while the modal window is up see it
  // unset. It is also cleared after every other load, so a ShowModal word only affects the next
  // load.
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
  // An early return for a hidden window keeps "OnHide" from running twice. Hint windows never run
  // it.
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
    // Any exception while reading the variable lets the window close.
    return true;  // a page that cannot say does not hold its window
  }
  return online != "1" && online != "\"1\"";
}

void TDocWindow::PassOn(std::string& Msg) {
  if (OnSendOut) OnSendOut(Msg);
}

void TDocWindow::SubCommand(std::string& Msg) { PassOn(Msg); }

void TDocWindow::DocViewerSendMessage(std::string& Msg) {
  TWinControl& window = Window();
  const int width = window.ClientWidth(), height = window.ClientHeight();
  TakeWindowWord(Msg);
  // The client size is compared before and after the word, so any word that resized the window
  // (size, border) has its answer replaced with NewSizeAnswer. Otherwise Msg stays as the word or
  // OnSendOut left it.
  if (window.ClientWidth() != width || window.ClientHeight() != height) Msg = mn::NewSizeAnswer;
}

void TDocWindow::TakeWindowWord(std::string& Msg) {
  // The window words, tested in this order on the trimmed message in
  // capitals; the first the message begins with and the window takes runs.
  // Beside each, whether the hint window does not take it. `Value` is the
  // upper-cased text after the word, trimmed.
  using WindowWord = WordEntry<void (*)(TDocWindow&, std::string&, const std::string& Value), bool>;
  constexpr bool kNotInHint = true;
  static constexpr WindowWord kWords[] = {
      {mn::TargetMark, [](TDocWindow& w, std::string& msg, const std::string&) { w.SubCommand(msg); }},
      {mn::AlphaBlendWord,
       [](TDocWindow& w, std::string&, const std::string& value) { w.SetAlphaBlend(StrToInt(value)); },
       {},
       kNotInHint},
      {mn::StayOnTopWord, [](TDocWindow& w, std::string&, const std::string&) { w.SetStayOnTop(); }},
      {mn::WindowWidthWord, [](TDocWindow& w, std::string&, const std::string& value) { w.Place(Edge::Width, value); }},
      {mn::WindowLeftWord,
       [](TDocWindow& w, std::string&, const std::string& value) { w.Place(Edge::Left, value); },
       {},
       kNotInHint},
      {mn::WindowTopWord,
       [](TDocWindow& w, std::string&, const std::string& value) { w.Place(Edge::Top, value); },
       {},
       kNotInHint},
      {mn::WindowHeightWord,
       [](TDocWindow& w, std::string&, const std::string& value) { w.Place(Edge::Height, value); }},
      {mn::ToolWindowWord, [](TDocWindow& w, std::string&, const std::string&) { w.SetBorder(Border::Tool, false); }},
      {mn::SizeableToolWindowWord,
       [](TDocWindow& w, std::string&, const std::string&) { w.SetBorder(Border::SizeTool, false); }},
      {mn::CanSizeWord,
       [](TDocWindow& w, std::string&, const std::string&) { w.SetBorder(Border::Sizeable, true); },
       {},
       kNotInHint},
      {mn::NoBorderWord, [](TDocWindow& w, std::string&, const std::string&) { w.SetBorder(Border::None, false); }},
      {mn::TitleWord,
       [](TDocWindow& w, std::string& msg, const std::string&) {
         // The title is cut from the original message, not the upper-cased one, so its case is
         // kept. An empty title leaves the caption unchanged.
         if (const std::string title = Trim(msg.substr(mn::TitleWord.size())); !title.empty()) w.SetTitle(title);
       }},
      {mn::VisibleWord,
       [](TDocWindow& w, std::string&, const std::string&) {
         if (!w.Window().Visible()) w.Window().Show();
       }},
      {mn::ShowModalWord,
       [](TDocWindow& w, std::string&, const std::string&) {
         // Only pop-up and hint windows can be asked to show modally.
         if (w.kind_ == Kind::Popup || w.kind_ == Kind::Hint) w.ShowModalNext = true;
       }},
      {mn::CloseWord, [](TDocWindow& w, std::string&, const std::string&) { w.HideWindow(); }},
  };
  static constexpr WordTable<WordRule::Prefix, WindowWord> kTable(kWords);
  const bool hint = kind_ == Kind::Hint;
  const std::string upper = gbk::upper(Trim(Msg));
  try {
    // For a hint window, the filter skips entries whose flag is set.
    if (const WindowWord* word = kTable.Find(upper, [hint](const WindowWord& w) { return !(w.With && hint); }))
      return word->Run(*this, Msg, ValueOf(upper, word->Word));
    // Pop-up and hint windows drop messages that no word takes.
    if (kind_ == Kind::Embedded || kind_ == Kind::Nested) PassOn(Msg);
  } catch (const std::exception&) {
    // A number that is no number ends the handling of the message.
  }
}

void TDocWindow::Place(Edge Side, const std::string& Value) {
  TWinControl& w = Window();
  int left = w.Left(), top = w.Top(), width = w.Width(), height = w.Height();
  const bool relative = kind_ == Kind::Embedded || kind_ == Kind::Nested;
  // For pop-up and hint windows, the number sets the side as it is.
  if (!relative) {
    const int n = StrToInt(Value);
    if (Side == Edge::Width) width = n;
    else if (Side == Edge::Left) left = n;
    else if (Side == Edge::Top) top = n;
    else height = n;
    w.SetBounds(left, top, width, height);
    return;
  }
  // Negative numbers count from the parent's right or bottom edge.
  const int parentWidth = w.Parent() ? w.Parent()->ClientWidth() : 0;
  const int parentHeight = w.Parent() ? w.Parent()->ClientHeight() : 0;
  if (Side == Edge::Width) {
    if (Value == mn::ToRightEdge) {
      // With a parent client width of 800 and left at 100, ToRightEdge gives width 700, and "-20"
      // gives 800 - 20 - 100 = 680, leaving 20 pixels to the parent's right edge. Width uses the
      // current left, so a left word must come first to count.
      width = parentWidth - left;
    } else {
      const int n = StrToInt(Value);
      width = n < 0 ? parentWidth + n - left : n;
    }
  } else if (Side == Edge::Height) {
    if (Value == mn::ToBottomEdge) {
      height = parentHeight - top;
    } else {
      const int n = StrToInt(Value);
      height = n < 0 ? parentHeight + n - top : n;
    }
  } else {
    const int n = StrToInt(Value);
    // With a parent width of 800, "-50" gives left 750. Without a parent, the parent's sizes count
    // as 0.
    if (Side == Edge::Left) left = n < 0 ? parentWidth + n : n;
    else top = n < 0 ? parentHeight + n : n;
  }
  w.SetBounds(left, top, width, height);
}

TTopDocWindow::TTopDocWindow(Kind kind) : TDocWindow(kind) {
  // For hint windows, canClose is left as it came, so MayClose is never asked.
  OnCloseQuery = [this](bool& canClose) {
    if (WindowKind() == Kind::Hint) return;
    canClose = MayClose();
    if (canClose && Viewer) Viewer->RunScriptCall("OnHide");
  };
}

// Single and Tool both give a single frame; only the tool flag tells them apart. The minimise and
// maximise buttons follow MinMaxButtons.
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

// Unlike the top-level window, every kind of child window asks MayClose.
TChildDocWindow::TChildDocWindow(Kind kind) : TDocWindow(kind) {
  OnCloseQuery = [this](bool& canClose) {
    canClose = MayClose();
    if (canClose && Viewer) Viewer->RunScriptCall("OnHide");
  };
}

// A child window has no minimise or maximise buttons to set, so the flag is ignored.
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
