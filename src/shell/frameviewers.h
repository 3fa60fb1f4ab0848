#pragma once
// The frameset of the main window: the frames' model, one viewer per leaf
// frame placed in the main window's viewer area, and the 50 ms timer that
// builds and tears them down, so that no viewer is freed inside its own
// message handler; what it loads then is part of the work that asked. Keys and the wheel reach the frame viewer that
// has the input focus through FocusedViewer.
#include <memory>
#include <string>

#include "base/limits/workaccount.h"
#include "platform/timer.h"
#include "shell/frames.h"
#include "shell/readerparts.h"
#include "viewer/requests/pathorigin.h"

class FrameViewers : public ReaderFrames {
public:
  static constexpr int kTimer2Ms = 50;

  explicit FrameViewers(TForm1& Owner);
  ~FrameViewers() override;

  bool Up() const override { return Frames != nullptr; }
  void Build(const std::string& Text) override;
  void TearDown(const std::string& Target, PathOrigin Origin) override;
  bool OpenInFrame(const std::string& Name, const std::string& Link) override;
  void ChangeSize(const std::string& OldSpec, const std::string& NewSpec) override;
  void Relayout() override;
  TDOCViewer* FocusedViewer() override;

  void BuildFrameViewers(Tframes& Set);
  void LayoutFrameViewers(Tframes& Set);
  void HideFrameViewers(Tframes& Set);
  void FreeFrameViewers(Tframes& Set);
  void Timer2Timer();

  std::unique_ptr<Tframes> Frames;
  bool BuildFramesPending = false;
  bool DropFramesPending = false;
  std::string FramesNextTarget;
  // Who named FramesNextTarget.
  PathOrigin FramesNextOrigin = PathOrigin::Page;
  TTimer Timer2;

private:
  void PlaceViewer(Tframenode& Frame);
  TForm1& owner_;
  // The work that asked for the build or the teardown: the frames' pages,
  // or the page opened after them, load on its account.
  limits::AccountRef work_;
};
