#pragma once
// A self-drawn control on a host picture, with the services it reaches
// faked: fixed-metric fonts, a clock the test moves, recorded message
// boxes, cursors and sounds, and a recording list of nested documents.
#include <memory>
#include <string>
#include <vector>

#include "base/streams.h"
#include "pageobjects/control/selfcontrolitem.h"
#include "platform/canvas.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakecursor.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/fakewavechannel.h"
#include "platform/fontprovider.h"

// Every call as a line of text: "RunInDoc d1 f(\"x\")".
class RecordingDocuments : public NestedDocuments {
public:
  explicit RecordingDocuments(std::vector<std::string>& log) : log_(log) {}
  std::vector<NestedDocumentSetup> added;
  bool takesMouse = true;

  void SetPackagePath(const std::string& Path) override { log_.push_back("SetPackagePath " + Path); }
  bool AddDoc(const NestedDocumentSetup& Setup) override {
    added.push_back(Setup);
    log_.push_back("AddDoc " + Setup.Name);
    return true;
  }
  bool Empty() const override { return added.empty(); }
  void ResizeDoc(const std::string& Name, int W, int H) override {
    log_.push_back("ResizeDoc " + Name + " " + std::to_string(W) + " " + std::to_string(H));
  }
  bool ClearDoc(const std::string& Name) override { return Log("ClearDoc " + Name); }
  bool SetDocText(const std::string& Name, const std::string& Text) override {
    return Log("SetDocText " + Name + " " + Text);
  }
  bool LoadDocStream(const std::string& Name, TMemoryStream& Stream) override {
    return Log("LoadDocStream " + Name + " " + Stream.Bytes());
  }
  void HideDoc(const std::string& Name) override { Log("HideDoc " + Name); }
  void ShowDoc(const std::string& Name) override { Log("ShowDoc " + Name); }
  bool PaintDoc(const std::string& Name, int, TCanvas&) override { return Log("PaintDoc " + Name); }
  void RunInDoc(const std::string& Name, const std::string& Call) override { Log("RunInDoc " + Name + " " + Call); }
  std::string GetFirstDocText() const override { return "first"; }
  void RelayoutAll() override { Log("RelayoutAll"); }
  void SetFrameColor(TColor Color) override { Log("SetFrameColor " + std::to_string(Color)); }
  void KillFocus() override {}
  void PauseMarquees(const std::string&) override { Log("PauseMarquees"); }
  void ResumeMarquees(const std::string&) override { Log("ResumeMarquees"); }
  bool MouseDown(TMouseButton, TShiftState, int X, int Y) override {
    Log("MouseDown " + std::to_string(X) + " " + std::to_string(Y));
    return takesMouse;
  }
  bool MouseUp(TMouseButton, TShiftState, int, int) override { return Log("MouseUp"); }
  bool MouseMove(TShiftState, int, int) override { return false; }
  bool MouseLeave() override { return false; }
  bool MouseWheel(int WheelDelta, int X, int Y) override {
    Log("MouseWheel " + std::to_string(WheelDelta) + " " + std::to_string(X) + " " + std::to_string(Y));
    return takesMouse;
  }
  bool Click() override { return Log("Click"); }
  void KeyPress(char&) override { Log("KeyPress"); }
  void KeyUp(std::uint16_t&, TShiftState) override { Log("KeyUp"); }

private:
  bool Log(std::string line) {
    log_.push_back(std::move(line));
    return true;
  }
  std::vector<std::string>& log_;
};

class ControlHarness {
public:
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogGuard{dialogs};
  RecordingCursor cursor;
  ScopedService<CursorService> cursorGuard{cursor};
  RecordingWaveChannel channel;
  ScopedService<WaveChannel> channelGuard{channel};
  TBitmap host{200, 100};
  std::vector<std::string> docLog;
  std::vector<std::string> sent;
  TSelfControlItem control;

  explicit ControlHarness(int width = 100, int height = 40) {
    control.MakeDocuments = [this] { return std::make_unique<RecordingDocuments>(docLog); };
    control.OnSendOut = [this](std::string& message) { sent.push_back(message); };
    control.SetCanvas(&host.Canvas());
    control.SetLeft(10);
    control.SetTop(20);
    control.SetWidth(width);
    control.SetHeight(height);
  }

  // A unit with these variable declarations and routines.
  void Load(const std::string& vars, const std::string& routines) {
    TMemoryStream unit("unit Test;\r\ninterface\r\nvar\r\n" + vars + "\r\nimplementation\r\n" + routines +
                       "\r\nend.\r\n");
    control.LoadScriptUnitFromStream(unit, PageRights::None());
  }

  // Runs a statement in the control's script as a routine of its own.
  void Run(const std::string& statements) {
    static int count = 0;
    std::string name = "step" + std::to_string(++count);
    std::string text = "procedure " + name + "; begin " + statements + " end;";
    control.Script().AddRoutine(text);
    control.CallScriptFunction(name);
  }

  std::string Var(const std::string& name) { return control.GetScriptVar(name); }
  TCanvas& Picture() { return *control.DrawingCanvas(); }
};
