#pragma once
// A page view on a shown window in a scratch install folder, with fixed-
// metrics fonts, a fake clock, a recording scene, and the messages it sends
// to its host collected. Helpers make book packages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/paths.h"
#include "base/settings.h"
#include "base/streams.h"
#include "platform/controls/form.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fontprovider.h"
#include "support/book_file.h"
#include "support/docviewer_access.h"
#include "support/recording_scene.h"
#include "support/temp_folder.h"

// The view with its private part open, and its protected handlers, for
// tests that send scroll codes.
class TestViewer : public DocViewerAccess {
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
    MakeViewer();
    // The hosts that tests name go to a closed loopback port: no name
    // lookup leaves the machine or outlives a test.
    settings::Set("socket.hostmap", "h.example:80=1,h:80=1");
  }
  ~ViewerTest() override { settings::Reset(); }

  // A new view in place of the one before, made with what the install
  // folder holds now (the sound library markers decide its player).
  void MakeViewer() {
    viewer = std::make_unique<TestViewer>();
    viewer->SetParent(&form);
    viewer->SetBounds(0, 0, kWidth, kHeight);
    viewer->OnSendMessage = [this](std::string& msg) { host.push_back(msg); };
  }

  // The text of a file in the install folder, as the view names it.
  std::string Path(std::string_view relative) const { return paths::AppDir() + std::string(relative); }
  std::string Var(const std::string& name) { return viewer->GetScriptVariable(name); }

  TempInstall install;
  ScopedService<const FontProvider> fonts{FixedFontProvider()};
  FakeClock clock;
  ScopedService<Clock> clockGuard{clock};
  RecordingSceneParts parts;
  ScopedService<ViewerParts> partsGuard{parts};
  TForm form;
  std::unique_ptr<TestViewer> viewer;
  std::vector<std::string> host;
};
