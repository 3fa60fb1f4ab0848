#pragma once
// A host for vector-shape tests: a fake clock, recording dialogs, cursor
// and sound channel, a white 24-bit host canvas that counts its paints,
// book members served by name, and the shape's messages (each answered
// from a table of replies, or left as it came).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/streams.h"
#include "pageobjects/shapes/vgshap.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/fakes/fakeclock.h"
#include "platform/fakes/fakecursor.h"
#include "platform/fakes/fakedialogs.h"
#include "platform/fakes/fakewavechannel.h"

// Loads a shape text written with "\n" between its lines.
inline void LoadText(TVGShap& shape, const std::string& text) {
  TMemoryStream stream(text);
  shape.LoadFromStream(stream);
}

struct ShapeHost {
  ShapeHost() {
    canvasBitmap.Canvas().Brush().Color = clWhite;
    canvasBitmap.Canvas().FillRect({0, 0, 200, 200});
    canvasBitmap.Canvas().OnChange = [this] { ++paints; };
    shape.OnSendOut = [this](std::string& text) {
      sent.push_back(text);
      if (auto reply = replies.find(text); reply != replies.end()) text = reply->second;
    };
    shape.OnLoadStream = [this](const std::string& name, std::unique_ptr<TMemoryStream>& stream, std::uint8_t) {
      if (auto m = members.find(name); m != members.end()) stream->WriteString(m->second);
    };
    shape.OnGetScrollOffset = [this](int& offset) { offset = scroll; };
  }

  // Loads a shape text written with "\n" between its lines.
  void Load(const std::string& text) { LoadText(shape, text); }
  TSingleDrawItem& Item(const std::string& name) { return *shape.Items().Find(name); }

  FakeClock clock;
  ScopedService<Clock> useClock{clock};
  RecordingDialogs dialogs;
  ScopedService<DialogService> useDialogs{dialogs};
  RecordingCursor cursor;
  ScopedService<CursorService> useCursor{cursor};
  RecordingWaveChannel channel;
  ScopedService<WaveChannel> useChannel{channel};

  TBitmap canvasBitmap{200, 200};
  int paints = 0;
  int scroll = 0;
  std::map<std::string, std::string> members;
  std::map<std::string, std::string> replies;
  std::vector<std::string> sent;
  TVGShap shape;
};
