#pragma once
// A scene that notes what it is given and takes the mouse when told to, and
// the viewer parts that make it, for the page view's and the nested
// documents' tests (the test program links the viewer library).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "viewer/objects/pagescene.h"
#include "viewer/objects/scenenode.h"
#include "viewer/page/viewerparts.h"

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
  // Whether a wheel turn scrolls a node; the turns the scene was offered.
  bool takesWheel = false;
  int wheels = 0;
  bool MouseWheel(int, int, int) override {
    ++wheels;
    return takesWheel;
  }
  void Click() override { log.push_back("click"); }
  void DblClick() override { log.push_back("dblclick"); }
  void KeyPress(char& Key) override { log.push_back(std::string("key ") + Key); }
  void KeyDown(std::uint16_t&, TShiftState) override {}
  void KeyUp(std::uint16_t&, TShiftState) override {}
};

// Makes recording scenes into one log; `scene` is the last one made.
class RecordingSceneParts : public ViewerParts {
public:
  std::vector<std::string> sceneLog;
  RecordingScene* scene = nullptr;

  std::unique_ptr<PageScene> MakeScene() override {
    auto made = std::make_unique<RecordingScene>(sceneLog);
    scene = made.get();
    return made;
  }
};
