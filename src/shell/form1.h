#pragma once
// The reader's main window: its panels, status bar, progress bar and
// timers; the start-up checks that run while it is made (sound libraries,
// download centre, uninstaller and shortcuts, sound list, options); the
// first tick that makes the main viewer and opens the start book or the
// command line's target; closing, resizing, keys and the wheel; and the
// dispatcher of the viewers' messages to their host.
//
// form1.cpp makes the window and runs the start-up checks, form1_start.cpp
// holds the timer's ticks and the command line, form1_events.cpp closing,
// resizing, keys, the wheel and pictures, form1_dispatch.cpp the
// dispatcher's words, form1_subcommands.cpp its "____NAME____" commands
// and form1_ipc.cpp the texts exchanged with other programs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/streams.h"
#include "platform/bitmap.h"
#include "platform/controls/form.h"
#include "platform/controls/image.h"
#include "platform/controls/panel.h"
#include "platform/controls/progressbarcontrol.h"
#include "platform/controls/statusbar.h"
#include "platform/timer.h"
#include "script/values/textbudget.h"
#include "shell/optionpool.h"
#include "shell/readerparts.h"

class TDOCViewer;

class TForm1 : public TForm {
public:
  // The main window's size when it is made.
  static constexpr int kWidth = 578;
  static constexpr int kHeight = 442;
  // Panel 2 of the status bar shows the status texts.
  static constexpr int kStatusPanel = 2;

  // Makes the window and runs the start-up checks (FormCreate); `Args` are
  // the command-line arguments after the program's name, read by the
  // first tick.
  explicit TForm1(std::vector<std::string> Args);
  // Removes the window-handle file and frees the sound list, which saves
  // its list.
  ~TForm1() override;

  // The window shows for the first time: the first tick, 600 ms away,
  // centres it and opens the first page.
  void FormShow();
  // The host side of every viewer of the main window (its OnSendMessage);
  // answers by overwriting `Msg`. A text that gives the viewers a new size
  // (the room for pages, the window maximised, its frame) is answered
  // with NewSizeAnswer.
  void DocViewerSendMessage(std::string& Msg);
  // Pictures that viewers ask their host for (their OnGetImage).
  void DocViewerGetImage(TBitmap& Bitmap, const std::string& Name);
  // Makes the shortcuts of the install folder `Folder` on the desktop and
  // in the programs menu.
  static void CreateShortcuts(const std::string& Folder);
  // Marks the file at the system path as a program, as programs unpacked
  // from a package must be to start.
  static void MarkProgram(const std::string& SystemPath);
  // A text from another program (scrambled): "LOCALM" opens the shelf
  // book, "LOCALOPEN " a book link; anything else ends the reader. A text
  // whose sender is the reader's own window does nothing.
  void WMCopyData(std::int32_t Sender, const std::string& Text);
  // Sends `Text` to the window titled `Title`; false when no window has
  // the title (nothing is sent). True says only that it was found.
  bool SendCopyData(const std::string& Text, std::string_view Title);

  // --- Fields ---
  // The install folder as system text, with its trailing "\".
  std::string ExeDir;
  bool AbortStart = false;
  bool FirstShow = true;
  bool CloseAllowed = true;
  bool NoEscape = false;
  bool VersionCheckActive = false;
  std::unique_ptr<TDOCViewer> MainViewer;
  bool DeferredPending = false;
  std::string DeferredCommand;
  TOptionPool OptionPool;
  // Made by the first global-data command; never emptied. Its bytes come
  // out of the scripts' text budget: a record that would pass it is
  // refused, and the data stays as it was.
  std::unique_ptr<TMemoryStream> GlobalData;
  TextLease GlobalDataHeld;
  // The main window's handle in the window directory; 0 when it could not
  // register there.
  std::int32_t Handle = 0;

  // --- Components ---
  TPanel Panel1;  // the bottom strip: status bar, progress bar, sound panel
  TPanel Panel2;  // the viewer area
  TPanel Panel3;  // the background sound panel, hidden at first
  TStatusBar StatusBar1;
  TProgressBarControl ProgressBar1;
  TImage Image1;
  TTimer Timer1;

  // --- Parts made by ReaderParts: frames, window pools, windows, sounds, update ---
  std::unique_ptr<ReaderFrames> Frames;
  std::unique_ptr<WindowPools> Pools;
  std::unique_ptr<ReaderWindows> Windows;
  std::unique_ptr<ToolWindows> Tools;
  std::unique_ptr<BackgroundSounds> SoundList;
  std::unique_ptr<SelfUpdate> Updater;

private:
  // --- Start-up (form1.cpp) ---
  void MakeComponents();
  void CheckSoundLibraries();
  // Says once, at the start, when no installed font can draw Chinese.
  void CheckFonts();
  void CheckDownloadCentre();
  void CheckUninstaller();
  void LoadSoundList();
  // Extracts the system package `Name` into `Folder` when it exists.
  void ExtractSystemPackage(std::string_view Name, const std::string& Folder);
  void ShowSoundPanel();
  void ArrangePanels();

  // --- Ticks (form1_start.cpp) ---
  void Timer1Timer();
  void RunDeferredCommand();
  // SHELL: puts the staged update program in place and has the next tick
  // start it and close the reader; otherwise answers ShellRefused.
  void TakeUpdateProgram(std::string& Msg);
  // Verifies the update program that the viewer staged and moves it into
  // system\; false (with a message) when it was not staged, is not
  // verified or cannot be moved.
  bool InstallStagedUpdate(const std::string& Program);
  void StartUpdateProgram(const std::string& Parameters);
  // system\update.exe of the install folder, as system text.
  std::string InstalledUpdateProgram() const;
  void CreateMainViewer();
  void OpenCommandLineTarget();

  // --- Events (form1_events.cpp) ---
  void FormCloseQuery(bool& CanClose);
  void FormResize();
  void ApplyMinimumSize();
  void FormKeyDown(std::uint16_t& Key, TShiftState Shift);
  void FormKeyUp(std::uint16_t& Key, TShiftState Shift);
  void FormKeyPress(char& Key);
  void FormMouseWheel(int WheelDelta, bool& Handled);
  // The main window was activated or deactivated, or its frame pressed:
  // the windows inside it (embedded and nested) show inactive captions
  // until their own caption is pressed.
  void ShowInnerCaptionsInactive();
  // The viewer that the wheel goes to: the focused frame viewer while a
  // frameset is up, else the main viewer.
  TDOCViewer* WheelViewer();
  // The viewer that keys go to: the view of an embedded or a nested window
  // that has the focus, else the wheel's. The keys typed there come up to
  // the main window, and would reach its page.
  TDOCViewer* KeyViewer();
  void EmptyCache();

  // --- Dispatcher (form1_dispatch.cpp, form1_subcommands.cpp) ---
  void Dispatch(std::string& Msg);
  // Runs `Command` at the timer's next tick, outside the message's handling.
  void Defer(const std::string& Command);
  void SetStatusText(const std::string& Text);
  // False when the text did not reach the download centre (its program
  // is missing, or it did not come up once started); the person is told.
  bool SendToDownloadCentre(const std::string& Text);
  void AddToSoundList(const std::string& Rest);
  void CheckVersions(std::string& Msg);
  void SetTitle(const std::string& Title);
  void WriteWindowHandleFile();
  void FixWindow(const std::string& Msg);
  // Gives the window (unless it is maximised) `width` x `height`, fitted to
  // the screen's work area, in its middle when `centre` is set, else where
  // it stands. The reader centres the window when it first shows it and
  // when a page changes its size; else the window stays where the person
  // put it.
  void PlaceWindow(int width, int height, bool centre);
  // A window placed before the desktop framed it is placed again once its
  // frame is known, so that the frame too stays on the screen.
  void PlaceAgainWhenFramed();
  void SubCommand(std::string& Msg);
  void GlobalDataCommand(std::string_view Name, const std::string& Args);
  // Appends a record of `Bytes` bytes to the global data with `Append`.
  void AppendGlobalData(std::int64_t Bytes, const std::function<void(TMemoryStream&)>& Append);
  void PoolCommand(WindowPools::Kind Pool, std::string& Msg, const std::string& Args);
  void TopCommand(const std::string& Args);
  void HelpClosed();

  std::vector<std::string> args_;
  // The size the pages' FIXWINDOW last asked for.
  int askedWidth_ = 0;
  int askedHeight_ = 0;
  // The last placement, made before the desktop's frame was known; its
  // timer looks for the frame every kFrameWaitMs, kFrameLooks times at most
  // (five seconds: a desktop frames a new window at once).
  static constexpr int kFrameWaitMs = 200;
  static constexpr int kFrameLooks = 25;
  // What of the window decides the size of the pages' viewers.
  struct ViewerRoom {
    int Width = 0;
    int Height = 0;
    bool Maximized = false;
    bool Framed = false;
    bool operator==(const ViewerRoom&) const = default;
  };
  ViewerRoom Room() const;
  struct Placement {
    int Width = 0;
    int Height = 0;
    bool Centre = false;
  } unframed_;
  TTimer frameWait_;
  int frameLooks_ = 0;
};
