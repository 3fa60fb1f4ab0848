// TSingleDrawItem: the ticks, frame play and pointer entry of a vector-shape item.
#include <limits>

#include "base/gbk.h"
#include "base/streams.h"
#include "base/sysutils.h"
#include "base/textcutters.h"
#include "pageobjects/shapes/singledrawitem.h"
#include "platform/wavechannel.h"
#include "script/values/numbertext.h"

namespace {

// Every counter adds one tick of 10 ms, whatever the real interval.
constexpr int kTickMs = 10;
// A frame or request is due within this many ms after its time.
constexpr int kWindowMs = 15;

enum : std::uint8_t { kModeNone = 0, kModeBox = 1, kModeAlpha = 2, kModeRotation = 3 };

}  // namespace

std::string TSingleDrawItem::SendItemEvent(std::string text) {
  if (OnItemEvent) OnItemEvent(text);
  return text;
}

bool TSingleDrawItem::Tick() {
  if (!visible_) return false;
  if (ANIMATIONMODE >= kModeBox && ANIMATIONMODE <= kModeRotation) {
    if (ANIMATIOND == 0) return false;
    bool skipFrames = false;
    if (AnimationRequest(skipFrames)) return true;
    if (skipFrames) return false;
  }
  return NextFrame();
}

bool TSingleDrawItem::TickMayChange() const {
  if (!visible_) return false;
  if (ANIMATIONMODE >= kModeBox && ANIMATIONMODE <= kModeRotation) return ANIMATIOND != 0;
  return Playing && !Frames.empty();
}

bool TSingleDrawItem::AnimationRequest(bool& skipFrames) {
  // A counter that has passed the period stays there (it never sends
  // again); it only stops short of overflowing.
  if (AnimCounter <= std::numeric_limits<int>::max() - kTickMs) AnimCounter += kTickMs;
  if (AnimCounter > ANIMATIOND || std::int64_t{ANIMATIOND} > std::int64_t{AnimCounter} + kWindowMs) return false;
  AnimCounter = 0;
  std::string values;
  switch (ANIMATIONMODE) {
    case kModeBox: values = IntToStr(X) + " " + IntToStr(Y) + " " + IntToStr(WIDTH) + " " + IntToStr(HEIGHT); break;
    case kModeAlpha: values = script::FormatNumber(MasterAlpha); break;
    default: values = IntToStr(Rotation); break;
  }
  std::string reply = SendItemEvent("CHANGE " + IDNAME + " " + IntToStr(ANIMATIONMODE) + " " + values);
  if (reply.empty()) return false;
  std::string rest = reply;
  if (!gbk::equalsNoCase(CutItem(rest, ' '), IDNAME)) {
    skipFrames = true;
    return false;
  }
  if (rest == "STOP") {
    ANIMATIONMODE = kModeNone;
    return false;
  }
  if (rest.starts_with("CHM ")) {
    ANIMATIONMODE = static_cast<std::uint8_t>(StrToInt(Trim(rest.substr(3))));
    return false;
  }
  switch (ANIMATIONMODE) {
    case kModeBox: {
      int box[4];
      for (int& v : box) v = StrToInt(CutItem(rest, ' '));
      X = box[0], Y = box[1], WIDTH = box[2], HEIGHT = box[3];
      break;
    }
    case kModeAlpha: MasterAlpha = StrToFloat(CutItem(rest, ' ')); break;
    default: Rotation = StrToInt(CutItem(rest, ' ')); break;
  }
  Changed = true;
  return true;
}

bool TSingleDrawItem::NextFrame() {
  if (Frames.empty() || !Playing) return false;
  const int count = static_cast<int>(Frames.size());
  int next = 0;
  if (CurrentFrame < count - 1) {
    next = CurrentFrame + 1;
  } else if (!Looping) {
    Playing = false;
    Elapsed = 0;
    CurrentFrame = 0;
    Changed = true;
    SendItemEvent("PLAYSTOP " + IDNAME);
    return false;
  }
  Elapsed += kTickMs;
  if (next == 0) {
    CurrentFrame = 0;
    Elapsed = 0;
    Changed = true;
    return true;
  }
  const std::int64_t start = Frames[static_cast<std::size_t>(next)].StartTime;
  if (start <= Elapsed && Elapsed <= start + kWindowMs) {
    CurrentFrame = next;
    Changed = true;
    return true;
  }
  return false;
}

void TSingleDrawItem::Play() {
  if (Frames.empty()) return;
  Playing = true;
  SendItemEvent("PLAY");
}

void TSingleDrawItem::Pause() {
  if (Frames.empty()) return;
  Playing = false;
  if (Elapsed > 0) Elapsed -= kTickMs;
}

void TSingleDrawItem::Rewind() {
  if (Frames.empty()) return;
  Elapsed = 0;
  ShowFirstFrame();
}

void TSingleDrawItem::Stop() {
  if (Frames.empty()) return;
  Elapsed = 0;
  Playing = false;
  ShowFirstFrame();
}

// Back at the first frame, the shape shows it at once, also while the
// animation stands still: no tick would draw it, and a standing item keeps
// the look of the frame it drew last.
void TSingleDrawItem::ShowFirstFrame() {
  if (CurrentFrame == 0) return;
  CurrentFrame = 0;
  MainProgram = Trim(Frames.front().Program);
  ForgetPrepared(Prepared::Main);
  Changed = true;
  SendItemEvent("PAINT");
}

void TSingleDrawItem::SetMouseIn(bool value) {
  if (!target_ || MouseIn == value) return;
  MouseIn = value;
  // The shape draws the other program at once.
  if (!MouseInProgram.empty()) SendItemEvent("PAINT");
  const std::string& sound = value ? MouseInSound : MouseOutSound;
  if (!sound.empty() && OnLoadStream) PlaySound(sound);
}

void TSingleDrawItem::PlaySound(const std::string& member) {
  auto stream = std::make_unique<TMemoryStream>();
  OnLoadStream(member, stream, 0);
  // The channel keeps its own copy of the sound while it plays.
  if (stream && stream->Size() > 0) Current<WaveChannel>().Play(stream->Bytes());
}
