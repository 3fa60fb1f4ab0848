/*
 * Keeps the frameset model for the main window's panel, with one viewer per leaf frame. Build
 * parses and lays out the model at once but makes the viewers on a later Timer2 tick. TearDown
 * hides the viewers at once; on a tick it frees them along with the model, then opens the waiting
 * target in the main viewer. Both ticks run under the script work that was set when they were
 * requested. ChangeSize and Relayout redo the layout and move the viewers that already exist.
 */
#include "shell/frameviewers.h"

#include <algorithm>

#include "base/sysutils.h"
#include "script/stepbudget.h"
#include "shell/form1.h"
#include "shell/opentarget.h"
#include "viewer/docviewer.h"

namespace {

// Runs `action` on every leaf frame of `set`, group by group and frame by
// frame, nested sets where they stand.
template <class Action>
void ForEachLeaf(Tframes& set, Action&& action) {
  for (auto& group : set.Groups)
    for (auto& frame : group->Frames) {
      if (frame->HasChild) ForEachLeaf(*frame->Child, action);
      else action(*frame);
    }
}

}  // namespace

FrameViewers::FrameViewers(TForm1& Owner) : owner_(Owner) {
  // The timer starts off; only Build and TearDown enable it, and each tick disables it first.
  Timer2.SetEnabled(false);
  Timer2.SetInterval(kTimer2Ms);
  Timer2.SetOnTimer([this] { Timer2Timer(); });
}

// Stopped so that the handler, which holds this, runs no more.
FrameViewers::~FrameViewers() { Timer2.SetEnabled(false); }

void FrameViewers::Build(const std::string& Text) {
  // While a set exists, even one waiting to be dropped, Build does nothing.
  if (Frames) return;
  Frames = std::make_unique<Tframes>();
  Frames->Width = owner_.Panel2.ClientWidth();
  Frames->Height = owner_.Panel2.ClientHeight();
  Frames->Parse(Text);
  Frames->Layout();
  if (owner_.MainViewer) owner_.MainViewer->Hide();
  BuildFramesPending = true;
  work_ = limits::Posting();
  Timer2.SetEnabled(true);
}

void FrameViewers::TearDown(const std::string& Target, PathOrigin Origin) {
  if (!Frames) return;
  HideFrameViewers(*Frames);
  DropFramesPending = true;
  FramesNextTarget = Target;
  FramesNextOrigin = Origin;
  work_ = limits::Posting();
  Timer2.SetEnabled(true);
}

bool FrameViewers::OpenInFrame(const std::string& Name, const std::string& Link) {
  if (!Frames) return false;
  Tframenode* frame = Frames->FindFrame(Name);
  // A frame that holds a nested set, or one whose viewer the pending tick has not built yet, has
  // no viewer and gives false.
  if (!frame || !frame->Viewer) return false;
  // Frame links and frame sources come from pages.
  frame->Viewer->OpenURL(Link, PathOrigin::Page);
  return true;
}

void FrameViewers::ChangeSize(const std::string& OldSpec, const std::string& NewSpec) {
  if (!Frames) return;
  Frames->ReplaceSpec(OldSpec, NewSpec);
  Frames->Layout();
  LayoutFrameViewers(*Frames);
}

void FrameViewers::Relayout() {
  if (!Frames) return;
  // The panel's current client size becomes the set's box.
  Frames->Width = owner_.Panel2.ClientWidth();
  Frames->Height = owner_.Panel2.ClientHeight();
  Frames->Layout();
  LayoutFrameViewers(*Frames);
}

TDOCViewer* FrameViewers::FocusedViewer() {
  if (!Frames) return nullptr;
  TDOCViewer* focused = nullptr;
  ForEachLeaf(*Frames, [&](Tframenode& frame) {
    // The first focused leaf in the model's order wins.
    if (!focused && frame.Viewer && frame.Viewer->Focused()) focused = frame.Viewer.get();
  });
  return focused;
}

void FrameViewers::PlaceViewer(Tframenode& Frame) {
  // The model keeps the sizes the text asks for; a widget gets no less
  // than nothing.
  const int inset = Frame.ViewerInset();
  // With a border the viewer sits 1 pixel in from the frame's left and top: a frame at 10,0 that
  // is 100 wide with FRAMEBORDER=1 gets a viewer at 11,1 that is 99 wide.
  Frame.Viewer->SetBounds(Frame.Left + inset, Frame.Top + inset, Frame.ViewerWidth(), Frame.ViewerHeight());
  // A frame of width 0 hides its viewer.
  Frame.Viewer->SetVisible(Frame.Width != 0);
}

void FrameViewers::BuildFrameViewers(Tframes& Set) {
  ForEachLeaf(Set, [&](Tframenode& frame) {
    auto viewer = std::make_unique<TDOCViewer>();
    viewer->SetParent(&owner_.Panel2);
    viewer->OnGetImage = [this](TBitmap& bitmap, const std::string& name) { owner_.DocViewerGetImage(bitmap, name); };
    viewer->SetProgressBar(&owner_.ProgressBar1);
    viewer->OnSendMessage = [this](std::string& msg) { owner_.DocViewerSendMessage(msg); };
    viewer->InFrame = true;
    // The viewer's frame name is the frame's upper-cased TARGET, not its NAME.
    viewer->FrameName = frame.Target;
    // The wheel scrolls the frame under the pointer, whichever has the focus.
    viewer->OnMouseWheel = [page = viewer.get()](TShiftState, int delta, TPoint, bool& handled) {
      page->ScrollByWheel(delta, handled);
    };
    // Pages in a frame take the main viewer's archive and shelf file.
    if (owner_.MainViewer) {
      viewer->ArchiveName = owner_.MainViewer->ArchiveName;
      viewer->ShelfFile = owner_.MainViewer->ShelfFile;
    }
    frame.Viewer = std::move(viewer);
    // The viewer is placed before its source loads; a blank SRC leaves it empty.
    PlaceViewer(frame);
    if (const std::string src = Trim(frame.Src); !src.empty()) frame.Viewer->OpenURL(src, PathOrigin::Page);
  });
}

void FrameViewers::LayoutFrameViewers(Tframes& Set) {
  ForEachLeaf(Set, [&](Tframenode& frame) {
    if (frame.Viewer) PlaceViewer(frame);
  });
}

void FrameViewers::HideFrameViewers(Tframes& Set) {
  ForEachLeaf(Set, [](Tframenode& frame) {
    if (frame.Viewer) frame.Viewer->Hide();
  });
}

void FrameViewers::FreeFrameViewers(Tframes& Set) {
  ForEachLeaf(Set, [](Tframenode& frame) { frame.Viewer.reset(); });
}

void FrameViewers::Timer2Timer() {
  Timer2.SetEnabled(false);
  // Spent work's frames still show their pages; their scripts end at once.
  ScriptWorkScope work(work_, ScriptWorkScope::RequestSteps());
  if (BuildFramesPending) {
    BuildFramesPending = false;
    if (Frames) BuildFrameViewers(*Frames);
    // A teardown asked for while the build waited comes on the next tick.
    if (DropFramesPending) Timer2.SetEnabled(true);
    return;
  }
  if (!DropFramesPending) return;
  // The viewers are freed before the model that holds them.
  if (Frames) FreeFrameViewers(*Frames);
  Frames.reset();
  DropFramesPending = false;
  // The target is taken and cleared at once; without a target, or without a main viewer, the main
  // viewer that Build hid stays hidden.
  const std::string target = std::exchange(FramesNextTarget, {});
  if (target.empty() || !owner_.MainViewer) return;
  TDOCViewer& main = *owner_.MainViewer;
  main.ResetDocument();
  main.Show();
  OpenTarget(main, owner_.ExeDir, target, FramesNextOrigin);
}
