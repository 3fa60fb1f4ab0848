#pragma once
// A page view on a shown window in a scratch install folder, with fixed-
// metrics fonts, a fake clock, a recording scene, and
// the messages it sends to its host collected. Helpers make book packages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/settings.h"
#include "base/streams.h"
#include "package/packagewriter.h"
#include "platform/controls/form.h"
#include "platform/fakes/fake_clock.h"
#include "platform/font_provider.h"
#include "support/temp_folder.h"
#include "viewer/docviewer.h"
#include "viewer/scenenode.h"
#include "viewer/viewerparts.h"

// Writes a package of (member, bytes) pairs to `file`.
inline void WriteBook(const std::filesystem::path& file,
                      const std::vector<std::pair<std::string, std::string>>& members, int version = 3,
                      std::string_view label = {}) {
  std::filesystem::create_directories(file.parent_path());
  TFileStream out(file, FileMode::Create);
  TPackageWriter writer(out);
  for (const auto& [name, bytes] : members) writer.AddMember(name, bytes);
  writer.Finish(version, label);
}

// A scene that notes what it is given and takes the mouse when told to.
class RecordingScene : public PageScene {
public:
  std::vector<std::string>& log;
  explicit RecordingScene(std::vector<std::string>& log) : log(log) {}

  bool takesMouse = false;
  int nodes = 0;
  int width = 0;
  int height = 0;

  int Width() const override { return width; }
  int Height() const override { return height; }
  void SetWidth(int Width) override { width = Width; }
  void SetHeight(int Height) override { height = Height; }
  void SetCanvas(TCanvas*) override {}
  void SetOrigin(int, int) override {}
  void Clear() override { nodes = 0; }
  void LoadFromText(const std::string& Text) override {
    log.push_back("load " + Text);
    nodes = 1;
  }
  void Relayout() override {}
  int NodeCount() const override { return nodes; }
  // Nodes that script commands find; AddNode counts them.
  std::vector<std::unique_ptr<SceneNode>> named;
  void AddNode(std::unique_ptr<SceneNode> node) {
    named.push_back(std::move(node));
    nodes = static_cast<int>(named.size());
  }
  SceneNode& Nodes(int Index) override { return *named.at(static_cast<std::size_t>(Index)); }
  void SetToolGroupPanel(const std::string& Definition) override { log.push_back("toolgroup " + Definition); }
  void ReloadNodeImage(int Index) override { log.push_back("reload " + std::to_string(Index)); }
  void PaintTo(const TPaintArea& Area, TCanvas&) override { log.push_back("paint " + std::to_string(Area.ScrollTop)); }
  bool MouseMove(TShiftState, int, int) override { return takesMouse; }
  bool MouseDown(TMouseButton Button, TShiftState, int X, int Y) override {
    log.push_back("down " + std::to_string(Button) + " " + std::to_string(X) + "," + std::to_string(Y));
    return takesMouse;
  }
  bool MouseUp(TMouseButton Button, TShiftState, int, int) override {
    log.push_back("up " + std::to_string(Button));
    return takesMouse;
  }
  void Click() override { log.push_back("click"); }
  void DblClick() override { log.push_back("dblclick"); }
  void KeyPress(char& Key) override { log.push_back(std::string("key ") + Key); }
  void KeyDown(std::uint16_t&, TShiftState) override {}
  void KeyUp(std::uint16_t&, TShiftState) override {}
};

class RecordingParts : public ViewerParts {
public:
  std::vector<std::string> sceneLog;
  RecordingScene* scene = nullptr;

  std::unique_ptr<PageScene> MakeScene() override {
    auto made = std::make_unique<RecordingScene>(sceneLog);
    scene = made.get();
    return made;
  }
};

// The protected handlers of the view, for tests that send scroll codes.
class TestViewer : public TDOCViewer {
public:
  using TDOCViewer::DblClick;
  using TDOCViewer::VScroll;
};

class ViewerTest : public ::testing::Test {
protected:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 200;

  ViewerTest() {
    form.SetBounds(0, 0, 640, 480);
    form.Show();
    viewer = std::make_unique<TestViewer>();
    viewer->SetParent(&form);
    viewer->SetBounds(0, 0, kWidth, kHeight);
    viewer->OnSendMessage = [this](std::string& msg) { host.push_back(msg); };
    // The hosts that tests name go to a closed loopback port: no name
    // lookup leaves the machine or outlives a test.
    settings::Set("socket.hostmap", "h.example:80=1,h:80=1");
  }
  ~ViewerTest() override { settings::Reset(); }

  // The text of a file in the install folder, as the view names it.
  std::string Path(std::string_view relative) const { return viewer->ExeFolder + std::string(relative); }
  std::string Var(const std::string& name) { return viewer->GetScriptVariable(name); }

  TempInstall install;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  RecordingParts parts;
  ScopedService<ViewerParts> partsGuard{parts};
  TForm form;
  std::unique_ptr<TestViewer> viewer;
  std::vector<std::string> host;
};
