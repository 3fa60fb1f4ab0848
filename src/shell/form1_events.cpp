// TForm1: closing, resizing, keys, the wheel, the captions of the windows
// inside it and the pictures that viewers ask their host for.
#include <filesystem>
#include <functional>

#include "base/endrequest.h"
#include "base/gbk.h"
#include "base/installnames.h"
#include "base/pagefiles.h"
#include "base/paths.h"
#include "platform/application.h"
#include "platform/controls/childwindow.h"
#include "platform/controls/keycodes.h"
#include "platform/screen.h"
#include "shell/form1.h"
#include "shell/screenplacement.h"
#include "viewer/docviewer.h"

namespace fs = std::filesystem;

namespace {

// Books that may always be closed, whatever lock their pages set.
bool IsSystemBook(const std::string& archive) {
  std::string name = archive;
  if (std::size_t cut = name.find_last_of("\\/"); cut != std::string::npos) name.erase(0, cut + 1);
  return gbk::equalsNoCase(name, installnames::StartBook) || gbk::equalsNoCase(name, installnames::ShelfBook);
}

// The smallest height the window may be given once a page set a minimum
// width: heights of 300 and below are refused.
constexpr int kMinimumHeight = 301;

// Picture names whose pictures the viewer makes itself.
constexpr std::string_view kViewerSchemes[] = {"30://", "60://", "90://"};

}  // namespace

void TForm1::FormCloseQuery(bool& CanClose) {
  if (MainViewer && IsSystemBook(MainViewer->ArchiveName)) CloseAllowed = true;
  CanClose = !MainViewer || CloseAllowed;
  if (!CanClose) return;
  // A script still running (under a message box it showed) stops at its
  // next step instead of holding the reader open.
  RequestEnd();
  EmptyCache();
  TerminateApplication();
}

void TForm1::EmptyCache() {
  // Only files and links of the folder itself go; links are not followed.
  const fs::path cache = paths::HostPath(ExeDir + "cache");
  std::error_code ec;
  for (fs::directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status status = it->symlink_status(ec);
    if (ec) continue;
    if (fs::is_regular_file(status) || fs::is_symlink(status)) fs::remove(it->path(), ec);
  }
}

void TForm1::FormResize() {
  ArrangePanels();
  if (MainViewer && Frames->Up() && !MainViewer->Visible()) {
    Frames->Relayout();
    return;
  }
  if (MainViewer && MainViewer->MinWidth != 0 && MainViewer->MinWidth >= ClientWidth()) return;
  Pools->Relayout();
}

void TForm1::ApplyMinimumSize() {
  // A page's minimum width is the window's smallest client width: the frame
  // around the client area makes the window itself wider than the minimum,
  // and MINWIDTH n gives the client exactly n. The minimum never passes
  // what the screen's work area holds, so that a window on a smaller screen
  // keeps its frame's buttons on it; the page is laid out at the width the
  // window gets.
  if (MainViewer && MainViewer->MinWidth != 0) {
    const TRect room =
        PlaceOnScreen(MainViewer->MinWidth, kMinimumHeight, Current<ScreenService>().WorkArea(), FrameExtents());
    SetMinimumSize(room.Right - room.Left, room.Bottom - room.Top);
  } else {
    SetMinimumSize(0, 0);
  }
}

void TForm1::ShowInnerCaptionsInactive() {
  // Embedded windows sit in the main window, nested ones in them.
  std::function<void(TWinControl&)> visit = [&](TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
      auto* inner = dynamic_cast<TWinControl*>(&parent.Controls(i));
      if (!inner) continue;
      if (auto* window = dynamic_cast<TChildWindow*>(inner)) window->SetActiveCaption(false);
      visit(*inner);
    }
  };
  visit(*this);
}

TDOCViewer* TForm1::WheelViewer() {
  if (!MainViewer) return nullptr;
  if (Frames->Up() && !MainViewer->Visible()) return Frames->FocusedViewer();
  return MainViewer.get();
}

TDOCViewer* TForm1::KeyViewer() {
  if (!MainViewer) return nullptr;
  if (TDOCViewer* inner = Pools->FocusedViewer()) return inner;
  return WheelViewer();
}

void TForm1::FormKeyDown(std::uint16_t& Key, TShiftState Shift) {
  try {
    if (TDOCViewer* viewer = KeyViewer()) viewer->PageKeyDown(Key, Shift);
  } catch (const std::exception&) {
    // A key a page cannot handle is dropped.
  }
}

void TForm1::FormKeyUp(std::uint16_t& Key, TShiftState Shift) {
  try {
    if (TDOCViewer* viewer = KeyViewer()) viewer->PageKeyUp(Key, Shift);
  } catch (const std::exception&) {
    // A key a page cannot handle is dropped.
  }
}

void TForm1::FormKeyPress(char& Key) {
  if (!MainViewer) return;
  if (Key == VK_ESCAPE && BorderStyle() == bsNone) {
    if (!NoEscape) SetBorderStyle(bsSizeable);
    return;
  }
  try {
    if (TDOCViewer* viewer = KeyViewer()) viewer->PageKeyPress(Key);
  } catch (const std::exception&) {
    // A key a page cannot handle is dropped.
  }
}

void TForm1::FormMouseWheel(int WheelDelta, bool& Handled) {
  if (TDOCViewer* viewer = WheelViewer()) viewer->ScrollByWheel(WheelDelta, Handled);
}

void TForm1::DocViewerGetImage(TBitmap& Bitmap, const std::string& Name) {
  for (std::string_view scheme : kViewerSchemes)
    if (Name.find(scheme) != std::string::npos) return;
  // A path stays inside the install folder; a plain name is a file of
  // data\.
  const bool path = Name.find('\\') != std::string::npos;
  const auto file = path ? pagefiles::Opened(Name) : pagefiles::InFolder(pagefiles::kData, Name, pagefiles::Use::Read);
  std::error_code ec;
  if (!file || !fs::is_regular_file(*file, ec)) return;
  try {
    Bitmap.LoadFromFile(*file);
  } catch (const std::exception&) {
    // A picture that does not load leaves the bitmap as it was.
  }
}
