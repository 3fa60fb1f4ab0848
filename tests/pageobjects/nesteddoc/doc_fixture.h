#pragma once
// A nested document on a host bitmap, with fixed-metrics fonts, a fake
// clock, recording dialogs, a recording scene, the real page objects, book
// members served from a map and the messages it sends to its owner
// collected.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/streams.h"
#include "pageobjects/nesteddoc/bmpdoc.h"
#include "pageobjects/pageobjectmakers.h"
#include "platform/bitmap.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_dialogs.h"
#include "platform/font_provider.h"
#include "viewer/scenenode.h"
#include "viewer/viewerparts.h"

using Texts = std::vector<std::string>;

// A scene that notes what it is given; it takes the mouse when told to.
class DocScene : public PageScene {
public:
  Texts& log;
  explicit DocScene(Texts& log) : log(log) {}

  bool takesMouse = false;
  int nodes = 0;
  int width = 0;
  int height = 0;

  int Width() const override { return width; }
  int Height() const override { return height; }
  void SetWidth(int Width) override { width = Width; }
  void SetHeight(int Height) override { height = Height; }
  void SetCanvas(TCanvas*) override {}
  void SetOrigin(int X, int Y) override { log.push_back("origin " + std::to_string(X) + "," + std::to_string(Y)); }
  void Clear() override { nodes = 0; }
  void LoadFromText(const std::string& Text) override {
    log.push_back("load " + Text);
    nodes = 1;
  }
  void Relayout() override {}
  int NodeCount() const override { return 0; }
  SceneNode& Nodes(int) override { throw std::out_of_range("no nodes"); }
  void SetToolGroupPanel(const std::string&) override {}
  void ReloadNodeImage(int) override {}
  void PaintTo(const TPaintArea&, TCanvas&) override {}
  bool MouseMove(TShiftState, int, int) override { return takesMouse; }
  bool MouseDown(TMouseButton, TShiftState, int X, int Y) override {
    log.push_back("down " + std::to_string(X) + "," + std::to_string(Y));
    return takesMouse;
  }
  bool MouseUp(TMouseButton, TShiftState, int, int) override { return takesMouse; }
  void Click() override { log.push_back("click"); }
  void DblClick() override {}
  void KeyPress(char&) override {}
  void KeyDown(std::uint16_t&, TShiftState) override {}
  void KeyUp(std::uint16_t&, TShiftState) override {}
};

class DocParts : public ViewerParts {
public:
  Texts sceneLog;
  DocScene* scene = nullptr;

  std::unique_ptr<PageScene> MakeScene() override {
    auto made = std::make_unique<DocScene>(sceneLog);
    scene = made.get();
    return made;
  }
};

class DocTest : public ::testing::Test {
protected:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 200;

  DocTest() { Wire(*doc); }

  // The set-up a control gives a document it makes.
  void Wire(TBMPDOC& d) {
    d.SetCanvas(&host.Canvas());
    d.OnSendOut = [this](std::string& msg) { sent.push_back(msg); };
    d.OnLoadScriptStream = [this](const std::string& name, std::unique_ptr<TMemoryStream>& data, std::uint8_t) {
      if (auto it = members.find(name); it != members.end()) data = std::make_unique<TMemoryStream>(it->second);
    };
    d.SetLeft(10);
    d.SetTop(20);
    d.SetWidth(kWidth);
    d.SetHeight(kHeight);
  }

  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  RecordingDialogs dialogs;
  ScopedService<DialogService> dialogGuard{dialogs};
  DocParts parts;
  ScopedService<ViewerParts> partsGuard{parts};
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makerGuard{makers};
  TBitmap host{400, 300};
  std::map<std::string, std::string> members;
  Texts sent;
  std::unique_ptr<TBMPDOC> doc = std::make_unique<TBMPDOC>();
};
