#pragma once
// The windows and lists of the reader that the main window drives but does
// not make itself: framesets, the pools of pop-up and embedded windows, the
// hint, help, debug and animation windows, the background sound list and
// the self-update. The main window asks ReaderParts for each when it is
// made. The fallback makes the reader's own windows and lists; tests
// install stand-ins with ScopedService<ReaderParts>.
#include <memory>
#include <string>

#include "base/service.h"

class TDOCViewer;
class TForm1;
enum class PathOrigin;
enum class UpdateSignature;
class TImage;

// The frameset shown in place of the main viewer.
class ReaderFrames {
public:
  virtual ~ReaderFrames() = default;
  virtual bool Up() const = 0;
  // Builds a frameset from the text after "FRAME " (deferred to a tick).
  virtual void Build(const std::string& Text) = 0;
  // Hides the frame viewers and opens `Target` in the main viewer once they
  // have been freed; `Origin` says who asked for it (a page's link is kept
  // inside the install folder, another program's open is not).
  virtual void TearDown(const std::string& Target, PathOrigin Origin) = 0;
  // The frame named `Name` (any case) opens `Link`; false without one.
  virtual bool OpenInFrame(const std::string& Name, const std::string& Link) = 0;
  virtual void ChangeSize(const std::string& OldSpec, const std::string& NewSpec) = 0;
  // Lays the frames out again in the main window's viewer area.
  virtual void Relayout() = 0;
  // The frame viewer that has the input focus, if any.
  virtual TDOCViewer* FocusedViewer() = 0;
};

// The pools of named pop-up ("SDIWINDOW") and embedded ("INBWINDOW")
// windows.
class WindowPools {
public:
  enum Kind { Popup, Embedded };
  virtual ~WindowPools() = default;
  // A pool word (TWindowPool::IsOperation) with its argument; `BookPath` is
  // the main viewer's.
  virtual void Command(Kind Pool, const std::string& Operation, const std::string& Argument,
                       const std::string& BookPath) = 0;
  virtual bool Exists(Kind Pool, const std::string& Name) = 0;
  // The embedded windows follow the main window's new size.
  virtual void Relayout() = 0;
  // The view of an embedded or a nested window that has the input focus,
  // or none.
  virtual TDOCViewer* FocusedViewer() = 0;
};

// The hint and help windows.
class ReaderWindows {
public:
  virtual ~ReaderWindows() = default;
  // The hint window: its document ("" when none) and whether it shows.
  virtual std::string HintDocument() = 0;
  virtual bool HintVisible() = 0;
  virtual void ShowHint(const std::string& BookPath, const std::string& Document) = 0;
  // Hides the hint window and forgets its document.
  virtual void CloseHint() = 0;
  virtual void ShowHelp(const std::string& BookPath, const std::string& Document) = 0;
  // The help window forgets its document, so that the next ShowHelp loads
  // its document again even when it is the same.
  virtual void ForgetHelpDocument() = 0;
  // Hides the hint and help windows when they show.
  virtual void HideHintAndHelp() = 0;
};

// The debug and animation windows.
class ToolWindows {
public:
  virtual ~ToolWindows() = default;
  // The debug window collects lines only while it is shown.
  virtual bool DebugVisible() = 0;
  virtual void AddDebugLine(const std::string& Text) = 0;
  // One "ANIMATE" word ("WIDTH", "START", ...) with its value.
  virtual void Animate(const std::string& Word, const std::string& Value) = 0;
};

// The background sound list kept in system\MDC.shl.
class BackgroundSounds {
public:
  virtual ~BackgroundSounds() = default;
  // Reads the saved list; true when it holds entries.
  virtual bool LoadList() = 0;
  // Offers the entry "index|id|package|member|"; false when it is listed.
  virtual bool AddEntry(const std::string& Entry) = 0;
  virtual void SaveList() = 0;
  // Empties the list in memory.
  virtual void Clear() = 0;
  // The sound panel's level picture. The player keeps no picture and draws
  // no level, so the reader keeps the picture hidden.
  virtual void SetLevelImage(TImage* Image) = 0;
  // The list's settings page closed: its buttons work again.
  virtual void EnableButtons() = 0;
};

// Version checks and the update of the reader's packages.
class SelfUpdate {
public:
  virtual ~SelfUpdate() = default;
  // The outdated items of a "VERSION " text, "" when nothing is outdated.
  virtual std::string CheckVersions(const std::string& Text) = 0;
  // Fetches the items with the update dialog; true when a new reader
  // package was fetched.
  virtual bool RunUpdateDialog(const std::string& Items) = 0;
  // The update verification of the program file at the system path.
  virtual UpdateSignature VerifyProgram(const std::string& Path) = 0;
};

class ReaderParts {
public:
  virtual ~ReaderParts() = default;
  virtual std::unique_ptr<ReaderFrames> MakeFrames(TForm1& Owner) = 0;
  virtual std::unique_ptr<WindowPools> MakeWindowPools(TForm1& Owner) = 0;
  virtual std::unique_ptr<ReaderWindows> MakeWindows(TForm1& Owner) = 0;
  virtual std::unique_ptr<ToolWindows> MakeToolWindows(TForm1& Owner) = 0;
  virtual std::unique_ptr<BackgroundSounds> MakeSoundList(TForm1& Owner) = 0;
  virtual std::unique_ptr<SelfUpdate> MakeSelfUpdate(TForm1& Owner) = 0;

  static ReaderParts& Fallback();
};
