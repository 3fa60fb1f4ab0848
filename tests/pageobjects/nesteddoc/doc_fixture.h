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
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fontprovider.h"
#include "support/recording_scene.h"

using Texts = std::vector<std::string>;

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
  RecordingSceneParts parts;
  ScopedService<ViewerParts> partsGuard{parts};
  PageObjectMakers makers;
  ScopedService<PageObjectMaker> makerGuard{makers};
  TBitmap host{400, 300};
  std::map<std::string, std::string> members;
  Texts sent;
  std::unique_ptr<TBMPDOC> doc = std::make_unique<TBMPDOC>();
};
